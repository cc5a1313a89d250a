/*
 * Puts one fault at a time into a sound dBase table and checks that the error met names the file
 * and the fault. The fixture writes national.dbf and its memo file; the tests read them back as
 * bytes, alter copies or the memo file itself, and open the result. Faults in the .dbf or in a
 * memo are looked for by reading every record, those of the .dbt as a whole by checkMemoFile. The
 * byte offsets used depend on the fixture's three fields, so both must change together.
 */
#include "dbase/dbf_table.h"

#include "support/succeeded.h"
#include "support/test_files.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <functional>

namespace kestrane::dbase {
namespace {

// A valid table of two records (one with a memo), then one fault put in.
struct Damage {
    const char* name;
    // Alters the bytes in place; leaving `dbt` empty stands for a memo file that does not exist.
    std::function<void(QByteArray& dbf, QByteArray& dbt)> apply;
    const char* fault;  // part of the expected error
};

// The 32-byte file header, three 32-byte field descriptors and the terminator byte: 129 bytes,
// which is also where the first record starts.
constexpr int kHeaderLength = 32 + 3 * 32 + 1;
// The deletion mark, then ANNEE, JOUR and COMM: 23 bytes. Within a record ANNEE is at 1, JOUR at 5
// and COMM at 13.
constexpr int kRecordLength = 1 + 4 + 8 + 10;

void setUint16(QByteArray& bytes, int offset, int value) {
    qToLittleEndian<quint16>(quint16(value), bytes.data() + offset);
}

void setUint32(QByteArray& bytes, int offset, quint32 value) { qToLittleEndian<quint32>(value, bytes.data() + offset); }

// Header faults use the record count at byte 4, the header length at 8 and the record length at
// 10; in a descriptor the type is at 11 and the width at 16. The one memo starts at byte 512 of
// the .dbt, its length 4 bytes later. Replacements keep the field's width, so that the rest of the
// record stays in place: "      9999" fills the ten characters of COMM.
const std::vector<Damage> kDamages = {
    {"empty file", [](QByteArray& dbf, QByteArray&) { dbf.clear(); }, "trop court"},
    {"truncated header", [](QByteArray& dbf, QByteArray&) { dbf.truncate(20); }, "trop court"},
    {"header cut inside the descriptors", [](QByteArray& dbf, QByteArray&) { dbf.truncate(70); }, "l'en-tête annonce"},
    {"not a dBase file", [](QByteArray& dbf, QByteArray&) { dbf.replace(0, 5, "Hello"); }, "pas une table dBase"},
    {"field descriptor past the header", [](QByteArray& dbf, QByteArray&) { setUint16(dbf, 8, 32 + 2 * 32); },
     "dépassent les"},
    {"header length below its minimum", [](QByteArray& dbf, QByteArray&) { setUint16(dbf, 8, 20); }, "trop petite"},
    {"record count larger than the file", [](QByteArray& dbf, QByteArray&) { setUint32(dbf, 4, 0xFFFFFFFF); },
     "4294967295 enregistrements"},
    {"last record cut short", [](QByteArray& dbf, QByteArray&) { dbf.truncate(kHeaderLength + 2 * kRecordLength - 3); },
     "n'en contient que 1"},
    {"record shorter than declared", [](QByteArray& dbf, QByteArray&) { setUint16(dbf, 10, kRecordLength - 5); },
     "en occupent 23"},
    {"field of width 0", [](QByteArray& dbf, QByteArray&) { dbf[32 + 16] = 0; }, "largeur de 0"},
    {"date of odd width", [](QByteArray& dbf, QByteArray&) { dbf[32 + 32 + 16] = 9; }, "et non 8"},
    {"unknown field type", [](QByteArray& dbf, QByteArray&) { dbf[32 + 11] = 'Q'; }, "type inconnu"},
    {"memo file missing", [](QByteArray&, QByteArray& dbt) { dbt.clear(); }, "fichier mémo (.dbt)"},
    {"memo block past the .DBT's end",
     [](QByteArray& dbf, QByteArray&) { dbf.replace(kHeaderLength + 13, 10, "      9999"); }, "au-delà de la fin"},
    {"memo length past the .DBT's end", [](QByteArray&, QByteArray& dbt) { setUint32(dbt, 512 + 4, 0x7FFFFFFF); },
     "au-delà de la fin"},
    {"memo block that starts no memo", [](QByteArray&, QByteArray& dbt) { dbt[512] = 'x'; }, "ne commence pas"},
    {"memo reference that is no number",
     [](QByteArray& dbf, QByteArray&) { dbf.replace(kHeaderLength + 13, 10, "      12ab"); }, "pas un numéro de bloc"},
    {"number that is no number", [](QByteArray& dbf, QByteArray&) { dbf.replace(kHeaderLength + 1, 4, "1x3 "); },
     "pas un nombre"},
    {"impossible date", [](QByteArray& dbf, QByteArray&) { dbf.replace(kHeaderLength + 5, 8, "20050230"); },
     "pas une date"},
};

class DbfDamagedTest : public ::testing::Test {
protected:
    // The second record has neither date nor memo, so the memo file holds a single memo, which a
    // later test relies on for its expected size.
    void SetUp() override {
        Result<DbfTable> table = DbfTable::create(dir_.filePath("national.dbf"),
                                                  {{"ANNEE", 'N', 4, 0}, {"JOUR", 'D', 8, 0}, {"COMM", 'M', 10, 0}});
        ASSERT_TRUE(succeeded(table));
        ASSERT_TRUE(succeeded(table->appendRecord({2005, QDate(2005, 9, 1), "commentaire"})));
        ASSERT_TRUE(succeeded(table->appendRecord({2006, QVariant(), QVariant()})));
    }
    // Opens the table and reads every record; the first error met, or "".
    QString firstError(const QString& name) {
        Result<DbfTable> table = DbfTable::open(dir_.filePath(name), DbfTable::Access::ReadOnly);
        // A table that failed to open skips the loop, and its own message is returned below.
        for (qint64 i = 0; table && i < table->recordCount(); ++i) {
            if (Result<DbfRecord> record = table->readRecord(i); !record) {
                return record.message();
            }
        }
        return table.message();
    }
    QTemporaryDir dir_;
};

TEST_F(DbfDamagedTest, EachDamageIsAnErrorNamingTheFileAndTheFault) {
    // The undamaged table must read without error, or the errors below would prove nothing about
    // the faults.
    ASSERT_EQ(firstError("national.dbf"), QString());
    const QByteArray dbf = readFile(dir_.filePath("national.dbf"));
    const QByteArray dbt = readFile(dir_.filePath("national.dbt"));
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.name);
        QByteArray damagedDbf = dbf;
        QByteArray damagedDbt = dbt;
        damage.apply(damagedDbf, damagedDbt);
        // Without this, the case that clears the memo bytes would find the .dbt written by the
        // case before it.
        QFile::remove(dir_.filePath("damaged.dbt"));
        ASSERT_TRUE(writeFile(dir_.filePath("damaged.dbf"), damagedDbf));
        if (!damagedDbt.isEmpty()) {
            ASSERT_TRUE(writeFile(dir_.filePath("damaged.dbt"), damagedDbt));
        }
        const QString error = firstError("damaged.dbf");
        EXPECT_TRUE(error.startsWith("Le fichier")) << error.toStdString();
        EXPECT_TRUE(error.contains("damaged.dbf")) << error.toStdString();
        EXPECT_TRUE(error.contains(damage.fault)) << error.toStdString();
    }
}

// Adding a memo must not trust the next free block in the .dbt's header: block 0x7FFFFFFF would
// put the text about a tebibyte into the file.
TEST_F(DbfDamagedTest, MemoPointerPastTheEndIsNotFollowedWhenWriting) {
    QByteArray dbt = readFile(dir_.filePath("national.dbt"));
    setUint32(dbt, 0, 0x7FFFFFFF);  // next free block far past the end
    ASSERT_TRUE(writeFile(dir_.filePath("national.dbt"), dbt));
    Result<DbfTable> table = DbfTable::open(dir_.filePath("national.dbf"), DbfTable::Access::ReadWrite);
    ASSERT_TRUE(succeeded(table));
    // Both indexes count from 0: the second record's COMM, empty until now.
    ASSERT_TRUE(succeeded(table->updateField(1, 2, QStringLiteral("ajouté"))));
    // The header block, the block of "commentaire" and one new block right after it.
    EXPECT_EQ(readFile(dir_.filePath("national.dbt")).size(), 3 * 512);
    EXPECT_EQ(table->readRecord(1)->values[2].toString(), QStringLiteral("ajouté"));
    EXPECT_EQ(table->readRecord(0)->values[2].toString(), QStringLiteral("commentaire"));
}

// The damaged table still opens here; it is checkMemoFile that finds the fault, and its message
// gives the .dbt's name rather than the .dbf's.
TEST_F(DbfDamagedTest, MemoFileCheckNamesTheMemoFileAndItsFault) {
    Result<DbfTable> sound = DbfTable::open(dir_.filePath("national.dbf"), DbfTable::Access::ReadOnly);
    ASSERT_TRUE(succeeded(sound));
    EXPECT_TRUE(succeeded(sound->checkMemoFile()));
    const QByteArray dbf = readFile(dir_.filePath("national.dbf"));
    const QByteArray dbt = readFile(dir_.filePath("national.dbt"));
    // The parameters hide the outer `dbf` and `dbt`, so each fault goes into the copies. Cutting
    // at 512 + 12 leaves the memo's 8-byte head and 4 of its 11 characters. Block 5 would start at
    // byte 2560, past the end; messages number records from 1, so the second record, index 1, is
    // "enregistrement 2".
    const std::vector<Damage> damages = {
        {"cut inside its memo", [](QByteArray&, QByteArray& dbt) { dbt.truncate(512 + 12); }, "au-delà de la fin"},
        {"cut before the blocks its header declares",
         [](QByteArray&, QByteArray& dbt) { setUint32(dbt, 0, 0x7FFFFFFF); }, "s'arrête avant son bloc"},
        {"memo block past its end",
         [](QByteArray& dbf, QByteArray&) { dbf.replace(kHeaderLength + 13, 10, "         5"); },
         "à l'enregistrement 1, champ COMM, le bloc mémo 5 est au-delà de la fin"},
        {"memo block of the last record past its end",
         [](QByteArray& dbf, QByteArray&) { dbf.replace(kHeaderLength + kRecordLength + 13, 10, "         5"); },
         "à l'enregistrement 2, champ COMM, le bloc mémo 5 est au-delà de la fin"},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        QByteArray damagedDbf = dbf;
        QByteArray damagedDbt = dbt;
        damage.apply(damagedDbf, damagedDbt);
        // Both files are rewritten for each case, so nothing is left over from the one before.
        ASSERT_TRUE(writeFile(dir_.filePath("damaged.dbf"), damagedDbf));
        ASSERT_TRUE(writeFile(dir_.filePath("damaged.dbt"), damagedDbt));
        Result<DbfTable> table = DbfTable::open(dir_.filePath("damaged.dbf"), DbfTable::Access::ReadOnly);
        ASSERT_TRUE(succeeded(table));
        const Status checked = table->checkMemoFile();
        EXPECT_TRUE(checked.message().startsWith("Le fichier " + dir_.filePath("damaged.dbt") + " est endommagé"))
            << checked.message().toStdString();
        EXPECT_TRUE(checked.message().contains(damage.fault)) << checked.message().toStdString();
    }
}

}  // namespace
}  // namespace kestrane::dbase
