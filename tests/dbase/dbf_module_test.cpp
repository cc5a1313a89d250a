/*
 * Runs SQL on a dBase file through the SQLite virtual table module and checks both what the
 * queries return and what reaches the file. The fixture writes a three-school table, registers the
 * module on an in-memory database and binds the name ECOLE to the file before creating the virtual
 * table. exec and rows carry the SQL side; a separate DbfTable reader, opened after the
 * statements, shows the file as another program would find it. SQL rowids and reader indexes count
 * records from 0, while error messages count them from 1.
 */
#include "dbase/dbf_module.h"
#include "dbase/dbf_table.h"

#include "support/succeeded.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace kestrane::dbase {
namespace {

// The order matters: tests read values by position, such as values[3] for MOYENNE, and the
// damaged-record test computes an offset from these widths.
const QList<DbfField> kEcole = {
    {"NO_ECOLE", 'N', 4, 0}, {"NOM_ECOLE", 'C', 20, 0}, {"ZEP", 'N', 1, 0},
    {"MOYENNE", 'N', 5, 2},  {"DATE_EXP", 'D', 8, 0},   {"COMM", 'M', 10, 0},
};

class DbfModuleTest : public ::testing::Test {
protected:
    // The binding comes before CREATE VIRTUAL TABLE, which fails for a name with no file bound to
    // it.
    void SetUp() override {
        path_ = dir_.filePath("ecole.dbf");
        writeEcole(path_, {{1, "Jules Ferry", 0, 12.5, QDate(2005, 9, 1), "premier"},
                           {2, "Les Tilleuls", 2, QVariant(), QVariant(), QVariant()},
                           {3, "Pasteur", 1, 7.25, QDate(2006, 1, 31), "troisième"}});
        ASSERT_EQ(sqlite3_open(":memory:", &db_), SQLITE_OK);
        // Shared with the module, so that a test can change a setting after registration.
        attachments_ = std::make_shared<DbfAttachments>();
        ASSERT_TRUE(succeeded(registerDbfModule(db_, attachments_)));
        attachments_->bind("ECOLE", path_);
        exec("CREATE VIRTUAL TABLE temp.ECOLE USING dbf");
    }
    // sqlite3_close refuses to close while a statement is unfinalized, so every prepared statement
    // has to be finalized before the test ends.
    void TearDown() override { sqlite3_close(db_); }

    // A failed ASSERT here leaves only this helper, not the calling test.
    static void writeEcole(const QString& path, const QList<QVariantList>& rows) {
        Result<DbfTable> table = DbfTable::create(path, kEcole);
        ASSERT_TRUE(succeeded(table));
        for (const QVariantList& row : rows) {
            ASSERT_TRUE(succeeded(table->appendRecord(row)));
        }
    }

    // Runs `sql`; "" on success, else SQLite's message.
    std::string exec(const char* sql) {
        char* message = nullptr;
        const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
        std::string text = message != nullptr ? message : "";
        // SQLite allocated the message, so SQLite must free it, once the text is copied; freeing
        // null does nothing.
        sqlite3_free(message);
        // Callers take "" for success, so a failure without a message must not go unnoticed.
        EXPECT_TRUE(rc == SQLITE_OK || !text.empty());
        return text;
    }

    // The rows of `sql` as text, fields joined by '|', NULL as "<null>".
    std::vector<std::string> rows(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        std::vector<std::string> result;
        if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK) {
            // ASSERT cannot be used in a function that returns a value, so the failure is recorded
            // and an empty result returned.
            ADD_FAILURE() << sqlite3_errmsg(db_);
            return result;
        }
        // Any result but a row ends the loop, so a test that needs the final code steps its own
        // statement.
        while (sqlite3_step(statement) == SQLITE_ROW) {
            std::string row;
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                // Null for an SQL NULL. The pointer is valid only until the next step, hence the
                // copy into `row`.
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
                if (i > 0) {
                    row += '|';
                }
                row += text != nullptr ? text : "<null>";
            }
            result.push_back(row);
        }
        sqlite3_finalize(statement);
        return result;
    }

    QTemporaryDir dir_;
    QString path_;
    sqlite3* db_ = nullptr;
    std::shared_ptr<DbfAttachments> attachments_;
};

TEST_F(DbfModuleTest, SelectGivesTypedColumns) {
    using Rows = std::vector<std::string>;
    EXPECT_EQ(rows("SELECT rowid, * FROM ECOLE"),
              (Rows{"0|1|Jules Ferry|0|12.5|2005-09-01|premier", "1|2|Les Tilleuls|2|<null>|<null>|<null>",
                    "2|3|Pasteur|1|7.25|2006-01-31|troisième"}));
    // Row 2 is queried because it has a value in each of these columns; an empty one would give
    // "null".
    EXPECT_EQ(rows("SELECT typeof(NO_ECOLE), typeof(NOM_ECOLE), typeof(MOYENNE), typeof(DATE_EXP) FROM ECOLE "
                   "WHERE rowid = 2"),
              (Rows{"integer|text|real|text"}));
    // An 'N' field without decimals is INTEGER, one with decimals REAL; texts, dates and memos are
    // TEXT.
    EXPECT_EQ(
        rows("SELECT name, type FROM pragma_table_info('ECOLE')"),
        (Rows{"NO_ECOLE|INTEGER", "NOM_ECOLE|TEXT", "ZEP|INTEGER", "MOYENNE|REAL", "DATE_EXP|TEXT", "COMM|TEXT"}));
}

TEST_F(DbfModuleTest, TextColumnsTakeTheStoresCollation) {
    EXPECT_EQ(rows("SELECT count(*) FROM ECOLE WHERE NOM_ECOLE = 'PASTEUR'"), std::vector<std::string>{"0"});
    attachments_->setTextCollation("NOCASE");
    // The table is made again after the collation changes, and the same comparison then ignores
    // case.
    exec("DROP TABLE ECOLE");
    EXPECT_EQ(exec("CREATE VIRTUAL TABLE temp.ECOLE USING dbf"), "");
    EXPECT_EQ(rows("SELECT count(*) FROM ECOLE WHERE NOM_ECOLE = 'PASTEUR'"), std::vector<std::string>{"1"});
}

TEST_F(DbfModuleTest, UpdateChangesTheFileForASecondReader) {
    EXPECT_EQ(exec("UPDATE ECOLE SET NOM_ECOLE = 'École Curie', MOYENNE = 9.5 WHERE NO_ECOLE = 2"), "");
    Result<DbfTable> reader = DbfTable::open(path_, DbfTable::Access::ReadOnly);
    ASSERT_TRUE(succeeded(reader));
    const DbfRecord record = *reader->readRecord(1);
    EXPECT_EQ(record.values[1].toString(), QStringLiteral("École Curie"));
    EXPECT_DOUBLE_EQ(record.values[3].toDouble(), 9.5);
    EXPECT_EQ(record.values[0].toLongLong(), 2);
    EXPECT_EQ(reader->readRecord(0)->values[5].toString(), QStringLiteral("premier"));
}

// Updates inside a transaction are written a record cache at a time: every
// record of a table several caches long reaches the file, whatever the order
// of the updates, and reads inside the transaction see them before.
TEST_F(DbfModuleTest, UpdatesOfATransactionReachTheFileAcrossCaches) {
    QList<QVariantList> schools;
    for (int n = 1; n <= 9000; ++n) {
        schools.append({n, QStringLiteral("Ecole %1").arg(n), 0, QVariant(), QVariant(), QVariant()});
    }
    // Replaces the file already bound to ECOLE; the virtual table made in SetUp goes on to read
    // the new one.
    writeEcole(path_, schools);
    // The transaction stays open across the exec calls, as they share one connection.
    EXPECT_EQ(exec("BEGIN; UPDATE ECOLE SET ZEP = 1 WHERE NO_ECOLE % 2 = 0;"), "");
    EXPECT_EQ(exec("UPDATE ECOLE SET ZEP = 2 WHERE NO_ECOLE IN (9000, 1, 6001, 3);"), "");
    // The 4500 even schools give 4500; 9000 goes from 1 to 2, adding 1, and 1, 3 and 6001 go from
    // 0 to 2, adding 6.
    EXPECT_EQ(rows("SELECT SUM(ZEP) FROM ECOLE"), std::vector<std::string>{"4507"});
    EXPECT_EQ(exec("COMMIT;"), "");
    Result<DbfTable> reader = DbfTable::open(path_, DbfTable::Access::ReadOnly);
    ASSERT_TRUE(succeeded(reader));
    ASSERT_EQ(reader->recordCount(), 9000);
    for (qint64 index = 0; index < reader->recordCount(); ++index) {
        const Result<DbfRecord> record = reader->readRecord(index);
        ASSERT_TRUE(succeeded(record));
        const qint64 number = record->values[0].toLongLong();
        const bool changedTwice = number == 9000 || number == 1 || number == 6001 || number == 3;
        // Checking each record, and not just the sum, also catches a value written to the wrong
        // one.
        ASSERT_EQ(record->values[2].toInt(), changedTwice ? 2 : number % 2 == 0 ? 1 : 0) << "school " << number;
    }
}

// SQLite hands a virtual table the values of all columns on an update, so the module has to spot
// the memos that did not change; writing them again would make the .dbt grow.
TEST_F(DbfModuleTest, UpdateLeavesUnchangedMemosAlone) {
    const qint64 memoSize = QFileInfo(dir_.filePath("ecole.dbt")).size();
    EXPECT_EQ(exec("UPDATE ECOLE SET ZEP = 2"), "");
    EXPECT_EQ(QFileInfo(dir_.filePath("ecole.dbt")).size(), memoSize);
    EXPECT_EQ(rows("SELECT ZEP, COMM FROM ECOLE WHERE rowid = 2"), std::vector<std::string>{"2|troisième"});
    EXPECT_EQ(exec("UPDATE ECOLE SET COMM = 'changé' WHERE rowid = 2"), "");
    EXPECT_EQ(rows("SELECT COMM FROM ECOLE WHERE rowid = 2"), std::vector<std::string>{"changé"});
}

TEST_F(DbfModuleTest, DamagedRecordFailsTheQueryWithTheFileNamed) {
    QFile file(path_);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const qint64 headerLength = 32 + 32 * kEcole.size() + 1;
    const qint64 recordLength = 1 + 4 + 20 + 1 + 5 + 8 + 10;
    // Byte 225 + 2 * 49 + 1 = 324: past the header, two records and the third's deletion mark, at
    // the first digit of its NO_ECOLE.
    file.seek(headerLength + 2 * recordLength + 1);
    file.write("X?");
    file.close();
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db_, "SELECT NO_ECOLE FROM ECOLE", -1, &statement, nullptr), SQLITE_OK);
    int rc = SQLITE_ROW;
    while (rc == SQLITE_ROW) {
        rc = sqlite3_step(statement);
    }
    EXPECT_EQ(rc, SQLITE_ERROR);
    // Copied before finalizing, as later SQLite calls may change the message.
    const std::string message = sqlite3_errmsg(db_);
    sqlite3_finalize(statement);
    EXPECT_NE(message.find("ecole.dbf est endommagé : à l'enregistrement 3, le champ NO_ECOLE"), std::string::npos)
        << message;
}

TEST_F(DbfModuleTest, InsertAppendsAndDeleteMarks) {
    EXPECT_EQ(exec("INSERT INTO ECOLE (NO_ECOLE, NOM_ECOLE, DATE_EXP, COMM) VALUES (4, 'Neuve', "
                   "'2007-05-06', 'note')"),
              "");
    // The record stays in the file, marked as deleted: queries skip it, yet the file counts 3 + 1
    // = 4 records.
    EXPECT_EQ(exec("DELETE FROM ECOLE WHERE NO_ECOLE = 1"), "");
    EXPECT_EQ(rows("SELECT rowid, NO_ECOLE, DATE_EXP, COMM FROM ECOLE WHERE NO_ECOLE IN (1, 4)"),
              std::vector<std::string>{"3|4|2007-05-06|note"});
    Result<DbfTable> reader = DbfTable::open(path_, DbfTable::Access::ReadOnly);
    ASSERT_TRUE(succeeded(reader));
    EXPECT_EQ(reader->recordCount(), 4);
    EXPECT_TRUE(*reader->isDeleted(0));
}

TEST_F(DbfModuleTest, RefusedValuesFailTheStatementAndLeaveTheRow) {
    // ZEP is one character wide and cannot hold 10. NO_ECOLE = 7 would fit, but must not be
    // written either, as the last check shows.
    EXPECT_NE(exec("UPDATE ECOLE SET NO_ECOLE = 7, ZEP = 10 WHERE rowid = 0"), "");
    EXPECT_EQ(exec("UPDATE ECOLE SET NOM_ECOLE = 'un nom bien trop long pour ce champ' WHERE rowid = 0"),
              QStringLiteral("L'enregistrement 1 du fichier %1 n'a pas été écrit : un texte de 35 caractères ne "
                             "tient pas dans le champ NOM_ECOLE (largeur 20).")
                  .arg(QDir::toNativeSeparators(path_))
                  .toStdString());
    // A row's id is its place in the file, so an insert may not choose one.
    EXPECT_NE(exec("INSERT INTO ECOLE (rowid, NO_ECOLE) VALUES (10, 5)"), "");
    EXPECT_EQ(rows("SELECT NO_ECOLE, ZEP, NOM_ECOLE FROM ECOLE WHERE rowid = 0"),
              std::vector<std::string>{"1|0|Jules Ferry"});
}

TEST_F(DbfModuleTest, FileCanBeReplacedAfterTheTableIsDropped) {
    // Reading first makes sure the table has been in use before its file is removed.
    ASSERT_EQ(rows("SELECT count(*) FROM ECOLE"), std::vector<std::string>{"3"});
    exec("DROP TABLE ECOLE");
    ASSERT_TRUE(QFile::remove(path_));
    writeEcole(path_, {{9, "Remplaçante", 1, QVariant(), QVariant(), QVariant()}});
    EXPECT_EQ(exec("CREATE VIRTUAL TABLE temp.ECOLE USING dbf"), "");
    EXPECT_EQ(rows("SELECT NO_ECOLE, NOM_ECOLE FROM ECOLE"), std::vector<std::string>{"9|Remplaçante"});
    EXPECT_EQ(exec("CREATE VIRTUAL TABLE temp.CLASSE USING dbf"),
              "Aucun fichier dBase n'est rattaché à la table CLASSE.");
}

// Unlike the test above, the table is not dropped: the same virtual table must notice the new file
// by itself.
TEST_F(DbfModuleTest, FileReplacedBetweenStatementsIsRead) {
    ASSERT_EQ(rows("SELECT count(*) FROM ECOLE"), std::vector<std::string>{"3"});
    ASSERT_TRUE(QFile::remove(path_));
    writeEcole(path_, {{5, "Autre", 1, QVariant(), QVariant(), QVariant()}});
    EXPECT_EQ(rows("SELECT NO_ECOLE FROM ECOLE"), std::vector<std::string>{"5"});
}

}  // namespace
}  // namespace kestrane::dbase
