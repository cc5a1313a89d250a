/*
 * Exercises DbfTable through temporary files: tables are created, filled, changed and reopened,
 * then checked both through the reading methods and byte by byte on disk. Most tests share one
 * field list, kAllTypes, and address its fields by position. Where a test reopens or edits a file,
 * the writing table lives in an inner block so that it is destroyed first. Tests of refused
 * operations compare file contents from before and after, because a refusal must leave the disk as
 * it was.
 */
#include "dbase/dbf_table.h"

#include "support/file_size_limit.h"
#include "support/succeeded.h"

#include "support/test_files.h"

#include <gtest/gtest.h>

#include <functional>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace kestrane::dbase {
namespace {

// The order matters: tests pass positions in this list as field numbers, such as 1 for NO_ECOLE
// and 6 for COMM. A record takes 50 bytes, one for the deletion flag and 49 for the fields. COMM
// is 10 wide whatever the length of its text, which is kept in the .dbt file.
const QList<DbfField> kAllTypes = {
    {"NOM", 'C', 12, 0},      {"NO_ECOLE", 'N', 4, 0}, {"MOYENNE", 'N', 6, 2}, {"TAUX", 'F', 8, 3},
    {"DATE_NAIS", 'D', 8, 0}, {"PRESENT", 'L', 1, 0},  {"COMM", 'M', 10, 0},
};

// GoogleTest builds a new fixture for each test, so each has its own directory and tests can reuse
// a file name without meeting each other's tables.
class DbfTableTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir_.filePath(name); }
    // Uses EXPECT because the ASSERT macros return without a value and so cannot stand in a
    // function that returns one. The caller owns the table, and the caller's scope decides when it
    // is destroyed.
    DbfTable createAllTypes(const QString& name) {
        Result<DbfTable> table = DbfTable::create(path(name), kAllTypes);
        EXPECT_TRUE(succeeded(table));
        return std::move(*table);
    }
    QTemporaryDir dir_;
};

// The values press on the formats: accented text, a negative number with three decimals, a leap
// day and a memo with a line break. 12.5 and -3.125 are exact in binary, so rounding cannot blur
// the comparison.
TEST_F(DbfTableTest, EveryFieldTypeRoundTrips) {
    const QVariantList full = {QStringLiteral("Élève Œuvre"),
                               42,
                               12.5,
                               -3.125,
                               QDate(1996, 2, 29),
                               true,
                               QStringLiteral("Commentaire « long »\r\nsur deux lignes")};
    const QVariantList blank = {QString(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()};
    {
        DbfTable table = createAllTypes("ecole.dbf");
        ASSERT_TRUE(succeeded(table.appendRecord(full)));
        ASSERT_TRUE(succeeded(table.appendRecord(blank)));
    }
    Result<DbfTable> table = DbfTable::open(path("ecole.dbf"), DbfTable::Access::ReadOnly);
    ASSERT_TRUE(succeeded(table));
    EXPECT_EQ(table->fields(), kAllTypes);
    ASSERT_EQ(table->recordCount(), 2);
    const Result<DbfRecord> first = table->readRecord(0);
    ASSERT_TRUE(succeeded(first));
    EXPECT_FALSE(first->deleted);
    EXPECT_EQ(first->values[0].toString(), full[0].toString());
    // The number of decimals chooses the type read back: NO_ECOLE has none and gives a 64-bit
    // integer although an int was stored, while MOYENNE has two and gives a double.
    EXPECT_EQ(first->values[1].metaType().id(), QMetaType::LongLong);
    EXPECT_EQ(first->values[1].toLongLong(), 42);
    EXPECT_EQ(first->values[2].metaType().id(), QMetaType::Double);
    EXPECT_DOUBLE_EQ(first->values[2].toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(first->values[3].toDouble(), -3.125);
    EXPECT_EQ(first->values[4].toDate(), QDate(1996, 2, 29));
    EXPECT_EQ(first->values[5], QVariant(true));
    EXPECT_EQ(first->values[6].toString(), full[6].toString());
    const Result<DbfRecord> second = table->readRecord(1);
    ASSERT_TRUE(succeeded(second));
    // Blank text reads as an empty string that is not null; the six other types, memo included,
    // read as null.
    EXPECT_EQ(second->values[0], QVariant(QString()));
    for (int i = 1; i < kAllTypes.size(); ++i) {
        SCOPED_TRACE(kAllTypes[i].name.toStdString());
        EXPECT_TRUE(second->values[i].isNull());
    }
}

TEST_F(DbfTableTest, FileLayoutIsDbase4) {
    {
        DbfTable table = createAllTypes("national.dbf");
        ASSERT_TRUE(table.appendRecord({"A", 1, 1, 1, QVariant(), false, "x"}));
    }
    const QByteArray bytes = readFile(path("national.dbf"));
    // The header is a 32-byte block, one 32-byte descriptor for each of the 7 fields and a
    // terminator byte: 32 + 224 + 1 = 257.
    const int headerLength = 32 + 32 * int(kAllTypes.size()) + 1;
    // The leading 1 is the deletion flag that precedes the fields in a record.
    const int recordLength = 1 + 12 + 4 + 6 + 8 + 8 + 1 + 10;
    // 257 bytes of header, 50 of record and the end-of-file mark make 308.
    ASSERT_EQ(bytes.size(), headerLength + recordLength + 1);
    // 0x8B is the version byte of a dBase IV table that has a memo file.
    EXPECT_EQ(quint8(bytes[0]), 0x8B);
    // Byte 4 is the lowest byte of the little-endian record count.
    EXPECT_EQ(quint8(bytes[4]), 1);
    // Byte 29 is the language driver; 0x03 stands for the Windows code page 1252.
    EXPECT_EQ(quint8(bytes[29]), 0x03);
    EXPECT_EQ(bytes[headerLength - 1], '\x0D');
    EXPECT_EQ(bytes.back(), '\x1A');
    // A blank flag means the record is not deleted. Then come "A" padded with 11 blanks on the
    // right, "   1" in 4 bytes and "  1.00" in 6.
    EXPECT_EQ(bytes.mid(headerLength, 1 + 12 + 4 + 6), QByteArray(" A              1  1.00"));
    const QByteArray memo = readFile(path("national.dbt"));
    // One 512-byte header block and one block of text.
    ASSERT_EQ(memo.size(), 1024);
    EXPECT_EQ(quint8(memo[0]), 2);  // next free block
    // After the four marker bytes comes a little-endian length that includes the 8 bytes before
    // the text, hence 9 for "x". The size is given to QByteArray because the literal contains zero
    // bytes, where it would otherwise stop.
    EXPECT_EQ(memo.mid(512, 9), QByteArray("\xFF\xFF\x08\x00\x09\x00\x00\x00x", 9));
}

// Bytes 1 to 3 of the header give the day of the last change: years since
// 1900, month, day. A table made today, and tables dated 2 January 1995 that
// get a record or a changed field today, all read back dated today.
TEST_F(DbfTableTest, HeaderIsDatedWithTheDayOfTheLastChange) {
    const struct {
        const char* name;
        std::function<Status(DbfTable&)> change;  // null: the table is only made
    } cases[] = {
        {"made", nullptr},
        {"appended to", [](DbfTable& table) { return table.appendRecord(QVariantList(kAllTypes.size())); }},
        {"changed in place", [](DbfTable& table) { return table.updateField(0, 1, 7); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(QString::fromLatin1(c.name) + ".dbf");
        // The date is taken before and after the work, and either is accepted, so a run that
        // passes midnight does not fail.
        const QDate before = QDate::currentDate();
        {
            DbfTable table = createAllTypes(QFileInfo(file).fileName());
            // The record gives updateField(0, 1, 7) something to change; in the "made" case it
            // also follows the creation.
            ASSERT_TRUE(succeeded(table.appendRecord(QVariantList(kAllTypes.size()))));
        }
        if (c.change) {
            QByteArray bytes = readFile(file);
            // 0x5F is 95, so the three bytes read 1995, 1, 2. They replace three others, which
            // leaves the offsets in the file unchanged. The table must be closed here, and is
            // opened again only afterwards, so that it starts from the old date.
            bytes.replace(1, 3, QByteArray("\x5F\x01\x02", 3));
            ASSERT_TRUE(writeFile(file, bytes));
            Result<DbfTable> table = DbfTable::open(file, DbfTable::Access::ReadWrite);
            ASSERT_TRUE(succeeded(table));
            ASSERT_TRUE(succeeded(c.change(*table)));
        }
        const QDate after = QDate::currentDate();
        const QByteArray header = readFile(file).left(4);
        ASSERT_EQ(header.size(), 4);
        // Without quint8 a year byte of 128 or more, from 2028 on, would be negative where char is
        // signed.
        const QDate stamped(1900 + quint8(header[1]), quint8(header[2]), quint8(header[3]));
        EXPECT_TRUE(stamped == before || stamped == after)
            << stamped.toString(Qt::ISODate).toStdString() << " instead of "
            << before.toString(Qt::ISODate).toStdString();
    }
}

TEST_F(DbfTableTest, UpdateDeleteAndReopen) {
    {
        DbfTable table = createAllTypes("eleve.dbf");
        // Record i carries its own number in NOM and NO_ECOLE and has a memo, so a change that
        // lands in the wrong record shows.
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(
                table.appendRecord({QString::number(i), i, QVariant(), QVariant(), QVariant(), QVariant(), "m"}));
        }
        ASSERT_TRUE(succeeded(table.updateField(1, 0, QStringLiteral("changé"))));
        ASSERT_TRUE(succeeded(table.updateField(1, 6, QStringLiteral("nouveau mémo"))));
        // An empty string clears the memo: once reopened, the field reads as null.
        ASSERT_TRUE(succeeded(table.updateField(2, 6, QString())));
        ASSERT_TRUE(succeeded(table.markDeleted(0)));
        // Reads through the table still open for writing, so a change must be visible before the
        // file is closed and reopened.
        EXPECT_EQ(table.readRecord(1)->values[0].toString(), QStringLiteral("changé"));
    }
    Result<DbfTable> table = DbfTable::open(path("eleve.dbf"), DbfTable::Access::ReadOnly);
    ASSERT_TRUE(succeeded(table));
    EXPECT_TRUE(*table->isDeleted(0));
    const DbfRecord second = *table->readRecord(1);
    EXPECT_FALSE(second.deleted);
    EXPECT_EQ(second.values[0].toString(), QStringLiteral("changé"));
    EXPECT_EQ(second.values[6].toString(), QStringLiteral("nouveau mémo"));
    EXPECT_TRUE(table->readRecord(2)->values[6].isNull());
    // The table was opened read-only; the refusal comes back as a Status whose message says so in
    // French.
    const Status refused = table->updateField(1, 0, "x");
    EXPECT_FALSE(refused);
    EXPECT_TRUE(refused.message().contains("lecture seule"));
}

// One value that a field of kAllTypes must refuse, with the part of the French message that
// depends on it.
struct RefusedValue {
    const char* name;
    int field;
    QVariant value;
    const char* fault;  // told after the file's name
};

// Each value is tried in three ways: updateField on the existing record, encodeValue alone, and
// appendRecord. The first two must give the same message.
TEST_F(DbfTableTest, ValuesThatDoNotFitAreRefusedAndNothingIsWritten) {
    DbfTable table = createAllTypes("krp.dbf");
    const QVariantList good = {"ok", 1, 1.5, 2.0, QDate(2005, 9, 1), true, "memo"};
    ASSERT_TRUE(table.appendRecord(good));
    // The numbers miss by one character: 10000 has five digits for a width of 4, -1000 needs a
    // fifth place for its sign, and 1000.0 becomes "1000.00", 7 characters for a width of 6.
    const std::vector<RefusedValue> cases = {
        {"text longer than its field", 0, QStringLiteral("thirteen char"),
         "un texte de 13 caractères ne tient pas dans le champ NOM (largeur 12)"},
        {"integer wider than its field", 1, 10000,
         "la valeur 10000 ne tient pas dans le champ NO_ECOLE (largeur 4, 0 décimale)"},
        {"negative wider than its field", 1, -1000,
         "la valeur -1000 ne tient pas dans le champ NO_ECOLE (largeur 4, 0 décimale)"},
        {"decimals pushing past the width", 2, 1000.0,
         "la valeur 1000.00 ne tient pas dans le champ MOYENNE (largeur 6, 2 décimales)"},
        {"number given as bad text", 1, QStringLiteral("12a"), "le champ NO_ECOLE attend un nombre, pas « 12a »"},
        {"impossible date", 4, QStringLiteral("2005-02-30"), "le champ DATE_NAIS attend une date, pas « 2005-02-30 »"},
        {"logical given as a word", 5, QStringLiteral("maybe"),
         "le champ PRESENT attend vrai ou faux (T ou F), pas « maybe »"},
    };
    // Taken after the one accepted record, while the table is still open; the comparison after the
    // loop shows that no refused value changed a byte.
    const QByteArray before = readFile(path("krp.dbf"));
    for (const RefusedValue& refused : cases) {
        SCOPED_TRACE(refused.name);
        const Status updated = table.updateField(0, refused.field, refused.value);
        EXPECT_FALSE(updated);
        EXPECT_EQ(updated.message(),
                  QStringLiteral("Un enregistrement n'a pas été écrit dans le fichier %1 : %2.")
                      .arg(QDir::toNativeSeparators(path("krp.dbf")), QString::fromUtf8(refused.fault)));
        const Result<QByteArray> encoded = table.encodeValue(refused.field, refused.value);
        EXPECT_FALSE(encoded);
        EXPECT_EQ(encoded.message(), updated.message());
        // The other values are known to be accepted, so a refusal can come only from the one
        // replaced.
        QVariantList values = good;
        values[refused.field] = refused.value;
        EXPECT_FALSE(table.appendRecord(values));
    }
    EXPECT_EQ(readFile(path("krp.dbf")), before);
    EXPECT_EQ(table.recordCount(), 1);
}

// A value encoded once and written into several records reads back in each
// as if updateField had written it; a memo or bytes of another width are
// refused and nothing is written.
TEST_F(DbfTableTest, AValueEncodedOnceIsWrittenIntoManyRecords) {
    // The three records hold 7, 8 and 9 in NO_ECOLE, so an untouched record can be told from one
    // set to zero.
    DbfTable table = createAllTypes("item.dbf");
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(succeeded(table.appendRecord({"x", i + 7, QVariant(), QVariant(), QVariant(), QVariant(), "m"})));
    }
    const Result<QByteArray> zero = table.encodeValue(1, 0);
    ASSERT_TRUE(succeeded(zero));
    // The encoded form already has the full width of the field, right-aligned, and writeField
    // takes it as it is.
    EXPECT_EQ(*zero, QByteArray("   0"));
    ASSERT_TRUE(succeeded(table.writeField(0, 1, *zero)));
    ASSERT_TRUE(succeeded(table.writeField(2, 1, *zero)));
    // Taken after both accepted writes, so the later comparison concerns only the two refusals.
    const QByteArray before = readFile(path("item.dbf"));
    const Result<QByteArray> memo = table.encodeValue(6, "texte");
    EXPECT_FALSE(memo);
    EXPECT_TRUE(memo.message().contains("le champ COMM est un mémo")) << memo.message().toStdString();
    // One byte for a field of four: writeField refuses it and does not pad.
    const Status narrow = table.writeField(1, 1, "0");
    EXPECT_FALSE(narrow);
    EXPECT_TRUE(narrow.message().contains("le champ NO_ECOLE a 4 octets, et non 1")) << narrow.message().toStdString();
    EXPECT_EQ(readFile(path("item.dbf")), before);
    // Record 1 keeps its 1 + 7 = 8; records 0 and 2 were overwritten.
    for (const auto& [record, number] : {std::pair{0, 0}, {1, 8}, {2, 0}}) {
        EXPECT_EQ(table.readRecord(record)->values[1].toLongLong(), number) << record;
    }
}

TEST_F(DbfTableTest, NumbersAreRightAlignedAndRounded) {
    Result<DbfTable> table = DbfTable::create(path("n.dbf"), {{"A", 'N', 5, 2}, {"B", 'N', 3, 0}, {"C", 'N', 4, 0}});
    ASSERT_TRUE(succeeded(table));
    // The double nearest to 2.005 lies just below it, so two decimals give 2.00 and not 2.01. 7.6
    // rounds to 8, and the blanks around the text "-12" are dropped before it is aligned.
    ASSERT_TRUE(succeeded(table->appendRecord({2.005, 7.6, QStringLiteral(" -12 ")})));
    // -0.001 rounds to zero and must lose its sign, giving "0.00". 9999 fills its field to the
    // last byte.
    ASSERT_TRUE(succeeded(table->appendRecord({-0.001, 0, 9999})));
    const QByteArray bytes = readFile(path("n.dbf"));
    const int headerLength = 32 + 3 * 32 + 1;
    // Each record takes 1 + 5 + 3 + 4 = 13 bytes. The file is read while the table is open, so
    // appendRecord must have handed its bytes to the system by the time it returns.
    EXPECT_EQ(bytes.mid(headerLength, 13), QByteArray("  2.00  8 -12"));
    EXPECT_EQ(bytes.mid(headerLength + 13, 13), QByteArray("  0.00  09999"));
}

TEST_F(DbfTableTest, MemoFileIsFoundWithoutRegardToCase) {
    {
        DbfTable table = createAllTypes("national.dbf");
        ASSERT_TRUE(table.appendRecord({"", 1, 1, 1, QVariant(), true, "texte"}));
    }
    // On a file system that tells case apart, the memo no longer has the name derived from the
    // table's, and open must still find it.
    ASSERT_TRUE(QFile::rename(path("national.dbt"), path("NATIONAL.DBT")));
    Result<DbfTable> table = DbfTable::open(path("national.dbf"), DbfTable::Access::ReadOnly);
    ASSERT_TRUE(succeeded(table));
    EXPECT_EQ(table->readRecord(0)->values[6].toString(), QStringLiteral("texte"));
}

TEST_F(DbfTableTest, LanguageDriverChoosesTheCodePage) {
    // The same two bytes mean different characters in each code page, so they show which one was
    // chosen: 0xE9 is é in 1252, Θ in 437 and Ú in 850.
    struct Case {
        quint8 driver;
        QString decoded;  // of the bytes 0x82 0xE9
    };
    const std::vector<Case> cases = {{0x03, QStringLiteral("‚é")},
                                     {0x57, QStringLiteral("‚é")},
                                     {0x01, QStringLiteral("éΘ")},
                                     {0x02, QStringLiteral("éÚ")}};
    { ASSERT_TRUE(DbfTable::create(path("cp.dbf"), {{"NOM", 'C', 4, 0}})); }
    QFile file(path("cp.dbf"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.driver);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Offset 29 holds the language driver. The file is closed before DbfTable opens it, so the
        // new byte is on hand when the header is read.
        file.seek(29);
        file.write(QByteArray(1, char(c.driver)));
        file.close();
        Result<DbfTable> table = DbfTable::open(path("cp.dbf"), DbfTable::Access::ReadWrite);
        ASSERT_TRUE(succeeded(table));
        ASSERT_TRUE(succeeded(table->appendRecord({c.decoded})));
        const QByteArray bytes = readFile(path("cp.dbf"));
        // The header takes 32 + 32 + 1 = 65 bytes and a record 5, flag included. Each case adds a
        // record to the same file, so the text of the third starts at 65 + 10 + 1 = 76. Only the
        // newest record is read, as the older ones were written under other drivers.
        EXPECT_EQ(bytes.mid(32 + 32 + 1 + 5 * (table->recordCount() - 1) + 1, 2), QByteArray("\x82\xE9"));
        EXPECT_EQ(table->readRecord(table->recordCount() - 1)->values[0].toString(), c.decoded);
    }
}

TEST_F(DbfTableTest, OpeningAMissingTableCreatesNothing) {
    // ReadWrite is the telling mode, because a QFile opened that way creates a missing file.
    const Result<DbfTable> table = DbfTable::open(path("absent.dbf"), DbfTable::Access::ReadWrite);
    EXPECT_FALSE(table);
    EXPECT_TRUE(table.message().contains("absent.dbf")) << table.message().toStdString();
    EXPECT_FALSE(QFile::exists(path("absent.dbf")));
}

// A new table and its memo take the place of what bears their names: a link
// is replaced, the file it points to never written; a disk too full for the
// new table leaves the former table and memo as they were.
TEST_F(DbfTableTest, ANewTableReplacesALinkAndSurvivesAFullDisk) {
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.filePath("précieux.dbf");
    ASSERT_TRUE(writeFile(outside, "précieux"));
    // Both names link to one outside file, so writing through either link would change its
    // contents.
    for (const char* name : {"ecole.dbf", "ecole.dbt"}) {
        ASSERT_TRUE(QFile::link(outside, path(name)));
    }
    { ASSERT_TRUE(succeeded(DbfTable::create(path("ecole.dbf"), kAllTypes))); }
    for (const char* name : {"ecole.dbf", "ecole.dbt"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(QFileInfo(path(name)).isSymLink());
        EXPECT_TRUE(QFileInfo(path(name)).isFile());
    }
    EXPECT_EQ(readFile(outside), "précieux");
    {
        // Gives the table and memo real contents, so that the later comparison would notice a loss
        // in either.
        DbfTable table = std::move(*DbfTable::open(path("ecole.dbf"), DbfTable::Access::ReadWrite));
        ASSERT_TRUE(succeeded(table.appendRecord(
            {QStringLiteral("Ancienne"), 1, 1, 1, QDate(2000, 1, 1), true, QStringLiteral("mémo ancien")})));
    }
    const QByteArray formerTable = readFile(path("ecole.dbf"));
    const QByteArray formerMemo = readFile(path("ecole.dbt"));
    Status refused;
    {
        // Stands in for a full disk: the header for kAllTypes alone takes 257 bytes, beyond the
        // limit. The Status is declared outside the block so that it can be checked after the
        // limit object is gone.
        FileSizeLimit fullDisk(64);
        ASSERT_TRUE(fullDisk.active());
        refused = DbfTable::create(path("ecole.dbf"), kAllTypes).status();
    }
    EXPECT_FALSE(refused);
    EXPECT_TRUE(refused.message().contains("ecole.dbf")) << refused.message().toStdString();
    EXPECT_EQ(readFile(path("ecole.dbf")), formerTable);
    EXPECT_EQ(readFile(path("ecole.dbt")), formerMemo);
    // Hidden entries are listed too, so a temporary file left by the failed creation would show.
    // entryList sorts by name, which puts .dbf before .dbt.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList{"ecole.dbf", "ecole.dbt"}));
}

TEST_F(DbfTableTest, NewFieldListsAreChecked) {
    // Each list breaks one rule. "ABCDEFGHIJK" has 11 characters, "A" and "a" count as the same
    // name, and 3 decimals in a width of 4 leave no room for a digit and the point, which need 5
    // in all.
    const std::vector<std::pair<const char*, QList<DbfField>>> cases = {
        {"no field", {}},
        {"name too long", {{"ABCDEFGHIJK", 'C', 1, 0}}},
        {"name with a blank", {{"A B", 'C', 1, 0}}},
        {"same name twice", {{"A", 'C', 1, 0}, {"a", 'N', 1, 0}}},
        {"text too wide", {{"A", 'C', 255, 0}}},
        {"number too wide", {{"A", 'N', 21, 0}}},
        {"too many decimals", {{"A", 'N', 4, 3}}},
        {"odd date width", {{"A", 'D', 6, 0}}},
        {"unknown type", {{"A", 'X', 1, 0}}},
    };
    for (const auto& [name, fields] : cases) {
        SCOPED_TRACE(name);
        const Result<DbfTable> table = DbfTable::create(path("bad.dbf"), fields);
        EXPECT_FALSE(table);
        EXPECT_TRUE(table.message().contains("bad.dbf")) << table.message().toStdString();
    }
}

}  // namespace
}  // namespace kestrane::dbase
