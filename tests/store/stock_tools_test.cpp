/*
 * Checks that the stock sqlite3 tool can check and dump a work database once the program has
 * started on it, be it new or of the earlier form. The fixture fills a new database, which a test
 * may turn back to the earlier form while db_ is open. start() then lets db_ go and runs the
 * program's startup on the folder, keeping its notice. After that the helpers work from file
 * paths: some reopen the file and turn its rows or definitions into text to compare with a text
 * taken before, others run the outside tool on it.
 */
#include "store/compaction.h"
#include "store/database.h"
#include "store/query_def.h"
#include "store_fixture.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>

namespace kestrane::store {
namespace {

using testing::StoreFixture;

// The stored queries' table and the level index of the result queries as the
// earlier Kestrane made them: both indexes fold case through the program's
// own collation, which the stock sqlite3 tool does not know.
const QString kEarlierStoredQueries = QStringLiteral(
    "CREATE TABLE KESTRANE_QUERIES (\n"
    "    NAME TEXT NOT NULL UNIQUE COLLATE LATIN1_NOCASE,\n"
    "    SQL TEXT NOT NULL,\n"
    "    PARAMETERS TEXT NOT NULL DEFAULT ''\n"
    ")");
// The rows wait in a temporary table while the real one is dropped and made again, and are copied
// out in rowid order so that the queries keep their order. The insert goes by position, so the
// columns selected must stay in the order of the table's definition. The index names no collation
// and so takes that of its columns.
const QString kEarlierForm =
    QStringLiteral(
        "CREATE TEMP TABLE stored AS SELECT NAME, SQL, PARAMETERS FROM KESTRANE_QUERIES ORDER BY rowid;"
        "DROP TABLE KESTRANE_QUERIES;") +
    kEarlierStoredQueries +
    QStringLiteral(
        ";INSERT INTO KESTRANE_QUERIES SELECT * FROM temp.stored;"
        "DROP TABLE temp.stored;"
        "DROP INDEX C_CLASSE_NIVEAU;"
        "CREATE INDEX C_CLASSE_NIVEAU ON C_CLASSE (NO_CAMP, NIVEAU, NO_ECOLE, NOCLASSE, STAGE, TEMP_UTIL, EXPER, "
        "FORMAT);");

// The tables that rows() compares; a table left out here could lose rows without a test failing.
const char* const kTables[] = {"KESTRANE_QUERIES", "CAMPAGNE", "OPERATION", "C_ECOLE",
                               "C_CLASSE",         "C_ELEVE",  "C_ITEM",    "C_VALITEM"};

struct ToolRun {
    // Stays -1 when the tool does not start or finish in time, so a caller that expects 0 fails.
    int exitCode = -1;
    QString output;
    QString errors;
};

// Runs the stock sqlite3 tool, read-only, with one command on `file`.
ToolRun stockSqlite(const QString& file, const QString& command) {
    // A missing tool fails the test here without ending it: the start below then fails too and the
    // default ToolRun comes back.
    const QString program = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    EXPECT_FALSE(program.isEmpty()) << "the sqlite3 tool is missing (scripts/install-packages test)";
    QProcess tool;
    // The arguments go to the tool without a shell, so paths and SQL need no quoting. With -bail
    // the tool stops at the first error.
    tool.start(program, {QStringLiteral("-readonly"), QStringLiteral("-bail"), file, command});
    if (!tool.waitForFinished(120000)) {
        return {};
    }
    return {tool.exitCode(), QString::fromUtf8(tool.readAllStandardOutput()),
            QString::fromUtf8(tool.readAllStandardError())};
}

class StockTools : public StoreFixture {
protected:
    void SetUp() override {
        // Must come first: it opens db_, which the calls below use. The school of campaign 2,
        // 'École 2', and the query MA_REQUETE are looked for again in the dump and in the
        // comparisons.
        StoreFixture::SetUp();
        addCampaign(1, 1, QStringLiteral("CM1"), 4);
        addCampaign(2, 2, QStringLiteral("CE2"), 3);
        ASSERT_TRUE(
            db_->createQueryDef(QStringLiteral("MA_REQUETE"), QStringLiteral("SELECT CAMPAGNE.* FROM CAMPAGNE;")));
    }

    // Every row of every table, rowid included, as text.
    static QString rows(const QString& file) {
        auto database = Database::open(file);
        EXPECT_TRUE(database) << database.message().toStdString();
        if (!database) return {};
        QString all;
        for (const char* table : kTables) {
            // quote() writes a null as NULL and a text as 'NULL', which keeps the two apart.
            // Without it one null column would make the whole joined row null, as || does in
            // SQLite.
            QStringList values{QStringLiteral("quote(rowid)")};
            for (const auto& column : (*database)->tableColumns(QLatin1String(table))) {
                values << QStringLiteral("quote(%1)").arg(column.first);
            }
            all += joinedFirstColumn((*database)->connection(),
                                     QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                                         .arg(values.join(QStringLiteral(" || '|' || ")), QLatin1String(table))) +
                   u'\n';
        }
        return all;
    }

    // Every table and index with its definition, and the planner statistics.
    static QString schema(const QString& file) {
        auto database = Database::open(file);
        EXPECT_TRUE(database);
        if (!database) return {};
        // A compound SELECT takes one ORDER BY, at its end, so each half is sorted in a subquery
        // of its own. The index that SQLite makes for a UNIQUE constraint has a null sql, and
        // ifnull keeps its type and name in the text.
        return joinedFirstColumn((*database)->connection(),
                                 QStringLiteral("SELECT * FROM (SELECT type || ' ' || name || ' ' || ifnull(sql, '') "
                                                "FROM sqlite_schema ORDER BY name) UNION ALL SELECT * FROM "
                                                "(SELECT tbl || ' ' || idx || ' ' || stat FROM sqlite_stat1 "
                                                "ORDER BY tbl, idx)"));
    }

    static QString storedQueryTableDefinition(const QString& file) {
        auto database = Database::open(file);
        EXPECT_TRUE(database);
        if (!database) return {};
        // SQLite keeps the text of the CREATE TABLE, line breaks included, so the result can be
        // compared with kEarlierStoredQueries character by character.
        return joinedFirstColumn((*database)->connection(),
                                 QStringLiteral("SELECT sql FROM sqlite_schema WHERE name = 'KESTRANE_QUERIES'"));
    }

    // The indexes that order text through the program's collation.
    static QString foldingIndexes(const QString& file) {
        auto database = Database::open(file);
        EXPECT_TRUE(database);
        if (!database) return {};
        return joinedFirstColumn(
            (*database)->connection(),
            QStringLiteral("SELECT DISTINCT i.name FROM sqlite_schema AS t, pragma_index_list(t.name) AS i, "
                           "pragma_index_xinfo(i.name) AS c WHERE t.type = 'table' AND c.coll = 'LATIN1_NOCASE' "
                           "ORDER BY i.name"));
    }

    void expectStockToolsAccept(const QString& file) {
        const ToolRun check = stockSqlite(file, QStringLiteral("PRAGMA integrity_check"));
        EXPECT_EQ(check.exitCode, 0) << check.errors.toStdString();
        EXPECT_EQ(check.output.trimmed().toStdString(), "ok") << check.errors.toStdString();
        const ToolRun dump = stockSqlite(file, QStringLiteral(".dump"));
        EXPECT_EQ(dump.exitCode, 0) << dump.errors.toStdString();
        EXPECT_TRUE(dump.errors.isEmpty()) << dump.errors.toStdString();
        // The tool closes a dump with COMMIT; when it read everything and with a ROLLBACK line
        // when it met errors, so the end of the text tells whether the dump is whole.
        EXPECT_TRUE(dump.output.trimmed().endsWith(u"COMMIT;")) << dump.output.right(300).toStdString();
        EXPECT_TRUE(dump.output.contains(u"'École 2'")) << "the rows are dumped";
        EXPECT_TRUE(dump.output.contains(u"'MA_REQUETE'"));
    }

    // The program's own comparisons on the database at `file`.
    void expectLatin1CaseFolded(const QString& file) {
        auto database = Database::open(file);
        ASSERT_TRUE(database) << database.message().toStdString();
        // The stored name is 'École 2'. SQLite's built-in NOCASE folds the letters A to Z alone
        // and would not match É with é, so an answer of 2 shows the program's collation at work.
        EXPECT_EQ(joinedFirstColumn((*database)->connection(),
                                    QStringLiteral("SELECT NO_CAMP FROM C_ECOLE WHERE NOM_ECOLE = 'ÉCOLE 2'")),
                  u"2")
            << "é = É";
        EXPECT_EQ(joinedFirstColumn((*database)->connection(),
                                    QStringLiteral("SELECT count(*) FROM C_ECOLE WHERE NOM_ECOLE = 'ECOLE 2'")),
                  u"0")
            << "accents still count";
        EXPECT_TRUE((*database)->queryDef(QStringLiteral("ma_requete"))) << "stored names ignore case";
        EXPECT_FALSE((*database)->createQueryDef(QStringLiteral("View_Camp"), QStringLiteral("SELECT 1")));
    }

    void makeEarlierForm() {
        // Needs db_ open, since the script makes indexes with the program's collation; call it
        // before start().
        sql(kEarlierForm);
        ASSERT_EQ(storedQueryTableDefinition(databasePath()), kEarlierStoredQueries);
        const ToolRun check = stockSqlite(databasePath(), QStringLiteral("PRAGMA integrity_check"));
        ASSERT_TRUE(check.output.trimmed() != u"ok" || check.exitCode != 0) << "the fixture is not the earlier form";
    }

    void start() {
        // Gives up the fixture's hold on the database before the startup works on the file. From
        // here db_ is null: sql(), scalar() and addCampaign() can no longer be called, and what a
        // test needs from db_ must be read earlier.
        db_.reset();
        const DatabaseStartup started = startWorkDatabase(folder());
        ASSERT_TRUE(started.usable) << started.usable.message().toStdString();
        notice_ = started.notice;
    }

    // Where the startup leaves its copy of the database, beside BDD.MDB.
    QString backupPath() const { return folder() + QStringLiteral("BDD.BAK"); }

    QString notice_;
};

TEST_F(StockTools, CheckAndDumpANewDatabase) {
    start();
    EXPECT_TRUE(notice_.isEmpty()) << notice_.toStdString();
    expectStockToolsAccept(databasePath());
    expectLatin1CaseFolded(databasePath());
}

TEST_F(StockTools, CheckAndDumpAnEarlierDatabaseOnceStartedWithEveryRowKept) {
    // Taken before the database is turned back, as the model the upgraded file must match.
    // Dropping a table or an index also drops its planner statistics, so the comparison covers
    // these as well.
    const QString newSchema = schema(databasePath());
    makeEarlierForm();
    // Taken after makeEarlierForm(), which inserts the stored queries anew and may give them other
    // rowids. The upgrade is held to the rowids it finds.
    const QString before = rows(databasePath());
    const QStringList names = db_->queryDefNames();
    start();
    EXPECT_TRUE(notice_.isEmpty()) << notice_.toStdString();
    EXPECT_EQ(foldingIndexes(databasePath()).toStdString(), "");
    EXPECT_EQ(schema(databasePath()).toStdString(), newSchema.toStdString())
        << "the new form, as a new database has it";
    expectStockToolsAccept(databasePath());
    EXPECT_EQ(rows(databasePath()).toStdString(), before.toStdString());
    expectLatin1CaseFolded(databasePath());
    EXPECT_EQ(storedQueryTableDefinition(backupPath()).toStdString(), kEarlierStoredQueries.toStdString())
        << "the backup is the file as it was";
    {
        // The block ends this handle before the next start.
        auto database = Database::open(databasePath());
        ASSERT_TRUE(database);
        EXPECT_EQ((*database)->queryDefNames(), names) << "stored queries keep their order";
    }

    // The second start finds the new form. The backup held the earlier form a moment ago, so the
    // stock tool accepting it now shows that this start replaced it with a copy of the upgraded
    // file.
    start();
    EXPECT_TRUE(notice_.isEmpty()) << notice_.toStdString();
    expectStockToolsAccept(backupPath());
    EXPECT_EQ(rows(databasePath()).toStdString(), before.toStdString());
}

TEST_F(StockTools, AnEarlierDatabaseThatCannotBeBroughtToTheNewFormIsToldAndKeptAsItWas) {
    // An index on a folded column that no Kestrane makes: the upgrade does not
    // know how to make it again.
    sql("CREATE INDEX C_ECOLE_NOM ON C_ECOLE (NOM_ECOLE);");
    // The extra index is made first, so it is already there when the snapshot is taken and the
    // startup runs. start() also asserts that the database is usable: a failed upgrade must give a
    // notice, not stop the program.
    makeEarlierForm();
    const QString before = rows(databasePath());
    start();
    EXPECT_TRUE(notice_.contains(u"C_ECOLE_NOM")) << notice_.toStdString();
    EXPECT_TRUE(notice_.contains(u"ancien format")) << notice_.toStdString();
    // The names come in binary order, capitals before small letters. The last is the index SQLite
    // makes itself for NAME ... UNIQUE, numbered 1 as the first of its table.
    EXPECT_EQ(foldingIndexes(databasePath()).toStdString(),
              "C_CLASSE_NIVEAU,C_ECOLE_NOM,sqlite_autoindex_KESTRANE_QUERIES_1")
        << "the upgrade was not undone";
    EXPECT_EQ(storedQueryTableDefinition(databasePath()).toStdString(), kEarlierStoredQueries.toStdString());
    EXPECT_EQ(rows(databasePath()).toStdString(), before.toStdString());
    expectLatin1CaseFolded(databasePath());
}

}  // namespace
}  // namespace kestrane::store
