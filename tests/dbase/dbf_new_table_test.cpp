/*
 * Checks the writer that makes a whole dBase table in one pass: start, append for each record,
 * then finish, which gives the table its name. Its files are compared byte for byte with those of
 * DbfTable, which adds records to a table already in place. The other tests look at what is left
 * in the folder when the writer is abandoned, when it refuses a record and when the disk is full;
 * they list the folder with filesIn, so that a stray temporary file shows up.
 */
#include "dbase/dbf_new_table.h"
#include "dbase/dbf_table.h"
#include "dbase/dbt_memo.h"

#include "support/file_size_limit.h"
#include "support/succeeded.h"
#include "support/test_files.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace kestrane::dbase {
namespace {

// The fields cover the types C, N with and without decimals, F, D, L and M. The two memos are
// values 6 and 7 of a record.
const QList<DbfField> kWithMemos = {
    {"NOM", 'C', 12, 0},      {"NO_ECOLE", 'N', 4, 0}, {"MOYENNE", 'N', 6, 2}, {"TAUX", 'F', 8, 3},
    {"DATE_NAIS", 'D', 8, 0}, {"PRESENT", 'L', 1, 0},  {"COMM", 'M', 10, 0},   {"NOTE", 'M', 10, 0},
};
const QList<DbfField> kWithoutMemo = {{"NOECOLE", 'N', 4, 0}, {"NOM", 'C', 30, 0}, {"SEXE", 'C', 1, 0}};

// Hidden entries are listed too, so a leftover file whose name starts with a dot is not missed;
// sorting by name gives a fixed order to compare.
QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

class NewDbfTableTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir_.filePath(name); }

    // Writes `rows` through a NewDbfTable, finished.
    void writeWhole(const QString& name, const QList<DbfField>& fields, const QList<QVariantList>& rows) {
        // The table leaves scope when the helper returns, so callers look at the files after the
        // writer is gone.
        Result<NewDbfTable> table = NewDbfTable::start(path(name), fields);
        ASSERT_TRUE(succeeded(table));
        for (const QVariantList& row : rows) {
            ASSERT_TRUE(succeeded(table->append(row)));
        }
        EXPECT_EQ(table->recordCount(), rows.size());
        ASSERT_TRUE(succeeded(table->finish()));
    }

    QTemporaryDir dir_;
};

// A table written in one pass is the very file, memo included, that a table
// made and then given its records one at a time is.
TEST_F(NewDbfTableTest, SameFilesAsATableGivenItsRecordsOneByOne) {
    // 1505 characters, more than one 512-byte block can hold, so the memo has to run over several.
    const QString longMemo = QString(1500, u'é') + QStringLiteral("\r\nfin");
    // The second case's rows hold typed values, then nulls and empty texts, then texts standing
    // for numbers, a date and a logical value, so that conversions are compared as well.
    const struct {
        const char* name;
        QList<DbfField> fields;
        QList<QVariantList> rows;
    } cases[] = {
        {"no record", kWithMemos, {}},
        {"memos short, long, empty",
         kWithMemos,
         {{QStringLiteral("Élève Œuvre"), 42, 12.5, -3.125, QDate(1996, 2, 29), true, QStringLiteral("court"),
           longMemo},
          {QString(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QString()},
          {"B", "7", "3.456", 0, "2001-09-11", "N", longMemo, QStringLiteral("« suite »")}}},
        {"no memo field", kWithoutMemo, {{1, "MARTIN", "F"}, {2, "DUBOIS", "G"}, {3, QVariant(), QVariant()}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(dir_.path()).mkpath(c.name);
        // The reference table goes into a subfolder, so that both tables can be called t.dbf.
        const QString oneByOne = QStringLiteral("%1/un/t.dbf").arg(QLatin1String(c.name));
        QDir(dir_.path()).mkpath(QFileInfo(path(oneByOne)).path());
        {
            // The inner block ends the life of this table before its files are compared.
            Result<DbfTable> table = DbfTable::create(path(oneByOne), c.fields);
            ASSERT_TRUE(succeeded(table));
            for (const QVariantList& row : c.rows) {
                ASSERT_TRUE(succeeded(table->appendRecord(row)));
            }
        }
        const QString onePass = QStringLiteral("%1/t.dbf").arg(QLatin1String(c.name));
        writeWhole(onePass, c.fields, c.rows);
        EXPECT_EQ(readFile(path(onePass)), readFile(path(oneByOne)));
        const bool memo = c.fields == kWithMemos;
        EXPECT_EQ(QFileInfo::exists(path(c.name + QStringLiteral("/t.dbt"))), memo);
        if (memo) {
            EXPECT_EQ(readFile(path(c.name + QStringLiteral("/t.dbt"))),
                      readFile(path(c.name + QStringLiteral("/un/t.dbt"))));
        }
        EXPECT_EQ(filesIn(path(c.name)), memo ? QStringList({"t.dbf", "t.dbt", "un"}) : QStringList({"t.dbf", "un"}));
    }
}

// Until the table is whole nothing takes its name: a former table stays as it
// was, a table given up leaves nothing behind, and a finished one replaces a
// link bearing its name, never writing through it.
TEST_F(NewDbfTableTest, TheTableTakesItsNameOnlyWhenWhole) {
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.filePath("précieux.dbf");
    ASSERT_TRUE(writeFile(outside, "précieux"));
    ASSERT_TRUE(QFile::link(outside, path("ecole.dbf")));
    // The extension is in capitals on purpose: the finished table must replace this former memo
    // file, not leave it beside a new ecole.dbt.
    ASSERT_TRUE(writeFile(path("ecole.DBT"), "ancien mémo"));
    const QVariantList row = {"A", 1, 1, 1, QDate(2000, 1, 1), true, "mémo", QVariant()};
    {
        Result<NewDbfTable> abandoned = NewDbfTable::start(path("ecole.dbf"), kWithMemos);
        ASSERT_TRUE(succeeded(abandoned));
        // At 60 bytes a record this makes some 300,000 bytes besides the memos, far more than a
        // table of a few rows, before the writer is given up without finish.
        for (int i = 0; i < 5000; ++i) {
            ASSERT_TRUE(succeeded(abandoned->append(row)));
        }
        // Checked while the writer is still alive: the name still belongs to the link.
        EXPECT_TRUE(QFileInfo(path("ecole.dbf")).isSymLink());
    }
    EXPECT_EQ(filesIn(dir_.path()), QStringList({"ecole.DBT", "ecole.dbf"}));
    EXPECT_EQ(readFile(path("ecole.DBT")), "ancien mémo");
    EXPECT_EQ(readFile(outside), "précieux");

    writeWhole("ecole.dbf", kWithMemos, {row});
    EXPECT_FALSE(QFileInfo(path("ecole.dbf")).isSymLink());
    EXPECT_EQ(readFile(outside), "précieux");
    EXPECT_EQ(filesIn(dir_.path()), QStringList({"ecole.dbf", "ecole.dbt"}));
    Result<DbfTable> table = DbfTable::open(path("ecole.dbf"), DbfTable::Access::ReadOnly);
    ASSERT_TRUE(succeeded(table));
    ASSERT_EQ(table->recordCount(), 1);
    const Result<DbfRecord> record = table->readRecord(0);
    ASSERT_TRUE(succeeded(record));
    EXPECT_EQ(record->values[6].toString(), "mémo");
}

// A value that does not fit is refused with nothing of its record kept, not
// even a memo of it; the records around it are written.
TEST_F(NewDbfTableTest, ARefusedRecordLeavesNothing) {
    Result<NewDbfTable> table = NewDbfTable::start(path("t.dbf"), kWithMemos);
    ASSERT_TRUE(succeeded(table));
    ASSERT_TRUE(succeeded(table->append({"premier", 1, 1, 1, QVariant(), true, QVariant(), QVariant()})));
    // The name has 18 characters for a width of 12. The record's memos would fit, yet must not be
    // stored.
    const Status refused = table->append({"beaucoup trop long", 2, 2, 2, QVariant(), true, "mémo refusé", "x"});
    EXPECT_FALSE(refused);
    EXPECT_TRUE(refused.message().contains("t.dbf")) << refused.message().toStdString();
    // One value for eight fields is refused as well.
    EXPECT_FALSE(table->append({"court"}));
    ASSERT_TRUE(succeeded(table->append({"dernier", 3, 3, 3, QVariant(), false, "gardé", QVariant()})));
    EXPECT_EQ(table->recordCount(), 2);
    ASSERT_TRUE(succeeded(table->finish()));

    Result<DbfTable> written = DbfTable::open(path("t.dbf"), DbfTable::Access::ReadOnly);
    ASSERT_TRUE(succeeded(written));
    ASSERT_EQ(written->recordCount(), 2);
    const Result<DbfRecord> last = written->readRecord(1);
    ASSERT_TRUE(succeeded(last));
    EXPECT_EQ(last->values[0].toString(), "dernier");
    EXPECT_EQ(last->values[6].toString(), "gardé");
    // The header block and the block of "gardé"; a memo kept from the refused record would add at
    // least one more.
    EXPECT_EQ(QFileInfo(path("t.dbt")).size(), 2 * DbtMemo::kDefaultBlockSize);
}

// A disk that fills up while the table is written fails the table, naming it,
// and leaves the former table and no stray file.
TEST_F(NewDbfTableTest, AFullDiskLeavesTheFormerTable) {
    ASSERT_TRUE(writeFile(path("eleve.dbf"), "ancienne table"));
    // A default Status means success, so `failed` is true as long as nothing has gone wrong; read
    // it as the latest result.
    Status failed;
    {
        // Declared before the table, so the limit still holds while the table is destroyed, and is
        // lifted before the checks below.
        FileSizeLimit fullDisk(100 * 1024);
        ASSERT_TRUE(fullDisk.active());
        Result<NewDbfTable> table = NewDbfTable::start(path("eleve.dbf"), kWithoutMemo);
        ASSERT_TRUE(succeeded(table));
        // Records take 36 bytes, so 10000 of them need 360,000, well over the limit of 102,400.
        // The remainder keeps the number within the four digits of NOECOLE.
        for (int i = 0; i < 10000 && failed; ++i) {
            failed = table->append({i % 9999, "DUPONT", "F"});
        }
        // If each append succeeded, the error has to come from finish.
        if (failed) {
            failed = table->finish();
        }
    }
    EXPECT_FALSE(failed);
    EXPECT_TRUE(failed.message().contains("eleve.dbf")) << failed.message().toStdString();
    EXPECT_EQ(readFile(path("eleve.dbf")), "ancienne table");
    EXPECT_EQ(filesIn(dir_.path()), QStringList({"eleve.dbf"}));
}

}  // namespace
}  // namespace kestrane::dbase
