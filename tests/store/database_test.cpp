/*
 * Checks the work database: how it is created or refused, its stored queries, its transactions and
 * the way query texts are compiled. Except for the two tests of refused files, each test gets a
 * database from StoreFixture and reaches it through db_. A stored query is fetched by name,
 * receives a value for each parameter, and is then executed for its changes or opened for its
 * rows. Results are mostly read back with plain SQL, so that a query is not judged by its own
 * report.
 */
#include "store/database.h"
#include "store/delivered_database.h"
#include "store/query_def.h"
#include "store/recordset.h"
#include "store_fixture.h"

#include "support/test_files.h"

#include <gtest/gtest.h>

#include <QFile>

namespace kestrane::store {
namespace {

using testing::StoreFixture;

// A file already at the work path must never be replaced by a new database: the call has to fail,
// name the file in its message and leave its bytes alone.
TEST(DeliveredDatabase, RefusesForeignFilesAndLeavesThemUntouched) {
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/BDD.MDB");
    // The length is given because the content starts with a zero byte, at which a plain C string
    // would end. The 19 bytes are the four leading ones and the 15 characters of the text. The
    // second case is an empty file, which SQLite by itself would accept as a new database.
    const QByteArray cases[] = {QByteArray("\0\1\0\0Standard Jet DB\0", 19), QByteArray()};
    for (const QByteArray& content : cases) {
        SCOPED_TRACE(content.size());
        // Opening for writing truncates the file, so the second case fully replaces the first.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        const Status status = ensureWorkDatabase(dir.path());
        EXPECT_FALSE(status);
        EXPECT_TRUE(status.message().contains(path)) << status.message().toStdString();
        EXPECT_EQ(readFile(path), content);
    }
}

TEST(DeliveredDatabase, RefusesAnotherProgramsSqliteDatabase) {
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/BDD.MDB");
    {
        // The inner block closes this connection before the file's bytes are read for the
        // comparison.
        auto other = Connection::open(path, true);
        ASSERT_TRUE(other);
        ASSERT_TRUE(other->executeScript("CREATE TABLE T (A);"));
    }
    const QByteArray before = readFile(path);
    EXPECT_FALSE(ensureWorkDatabase(dir.path()));
    EXPECT_EQ(readFile(path), before);
}

TEST_F(StoreFixture, NewDatabaseHoldsTheDeliveredQueries) {
    const QStringList expected = {"VIEW_CAMP",   "VIEW_OPER",   "VIEW_RAPPORT",  "AJOUT_ECOLE", "AJOUT_CLASSE",
                                  "AJOUT_ELEVE", "AJOUT_ITEM",  "AJOUT_VALITEM", "VIDE_ECOLE",  "VIDE_CLASSE",
                                  "VIDE_ELEVE",  "VIDE_ITEM",   "VIDE_VALITEM",  "VIDE_CAMP",   "VIDE_OPER",
                                  "SUPOPER_ECO", "SUPOPER_CLA", "SUPOPER_ELV",   "SUPOPER_ITM", "SUPOPER_VIT",
                                  "SUPOPER_OPE", "RQU_LIBRE"};
    // Compares lists, so the order of the queries is fixed as well as their names.
    EXPECT_EQ(db_->queryDefNames(), expected);
    for (const char* table : {"CAMPAGNE", "OPERATION", "C_ECOLE", "C_CLASSE", "C_ELEVE", "C_ITEM", "C_VALITEM"}) {
        EXPECT_TRUE(db_->tableExists(table)) << table;
    }
    EXPECT_TRUE(ensureWorkDatabase(folder())) << "an existing store database is accepted";
}

TEST_F(StoreFixture, StoredQueriesKeepTheirNamesAcrossReopening) {
    // Stored queries and tables share one set of names. Creation ignores case but deletion does
    // not, so a spelling can be refused as taken and still not serve to delete the query.
    ASSERT_TRUE(db_->createQueryDef("MA_REQUETE", "SELECT CAMPAGNE.* FROM CAMPAGNE;"));
    EXPECT_FALSE(db_->createQueryDef("MA_REQUETE", "SELECT 1")) << "a stored name";
    EXPECT_FALSE(db_->createQueryDef("ma_requete", "SELECT 1")) << "names ignore case";
    EXPECT_FALSE(db_->createQueryDef("C_ELEVE", "SELECT 1")) << "a table name";
    EXPECT_FALSE(db_->deleteQueryDef("rqu_libre")) << "deletion is exact-case";
    EXPECT_FALSE(db_->createQueryDef("RQU_LIBRE", "SELECT 1")) << "so the scratch query is still there";
    // Lets go of the first database before the second is opened, so the query found below was read
    // from the file.
    db_.reset();
    auto reopened = Database::open(databasePath());
    ASSERT_TRUE(reopened);
    // The lookup ignores case and returns the query under its stored spelling.
    auto query = (*reopened)->queryDef("ma_requete");
    ASSERT_TRUE(query);
    EXPECT_EQ(query->name(), "MA_REQUETE");
    // The new text is stored at once: a separate lookup by name already returns it.
    ASSERT_TRUE(query->setSql("SELECT 2 AS N"));
    EXPECT_EQ((*reopened)->queryDef("MA_REQUETE")->sql(), "SELECT 2 AS N");
    ASSERT_TRUE((*reopened)->deleteQueryDef("MA_REQUETE"));
    EXPECT_FALSE((*reopened)->queryDef("MA_REQUETE"));
}

TEST_F(StoreFixture, AdHocQueryInheritsTheParametersOfTheViewsItReads) {
    addCampaign(3, 1, "CM1", 4);
    addCampaign(4, 2, "CM1", 2);
    // The text names no parameter itself; both come from VIEW_CAMP, in the order checked below.
    auto query = db_->createQueryDef("SUR_VUE", "SELECT Count(*) AS N FROM VIEW_CAMP;");
    ASSERT_TRUE(query);
    auto parameters = query->parameters();
    ASSERT_TRUE(parameters);
    ASSERT_EQ(parameters->size(), 2);
    EXPECT_EQ((*parameters)[0].name, "NUM_CAMP");
    EXPECT_EQ((*parameters)[1].name, "X_NIV");
    // Opening without values must fail rather than count the rows that match a null.
    EXPECT_FALSE(query->openRecordset()) << "parameters without values";
    // The parameter is found whatever the case of its name, and the text is converted to a number.
    ASSERT_TRUE(query->setParameter("num_camp", "3")) << "a number given as text";
    ASSERT_TRUE(query->setParameter("X_NIV", "cm1"));
    // A refused value leaves the earlier one in place: the final count of 4 belongs to campaign 3,
    // while campaign 4 has 2 pupils.
    EXPECT_FALSE(query->setParameter("NUM_CAMP", "trois"));
    EXPECT_FALSE(query->setParameter("INCONNU", 1));
    auto recordset = query->openRecordset();
    ASSERT_TRUE(recordset) << recordset.message().toStdString();
    EXPECT_EQ((*recordset)->field("n")->toInt(), 4);
}

TEST_F(StoreFixture, DeletingACampaignOrAnOperationTouchesNothingElse) {
    // Campaign 2 gets two operations, so that deleting operation 2 can be seen to spare operation
    // 3 of the same campaign.
    addCampaign(1, 1, "CE2", 3);
    addCampaign(2, 2, "CM1", 4);
    addCampaign(2, 3, "CM2", 5);
    const QStringList tables = {"C_ECOLE", "C_CLASSE", "C_ELEVE", "C_ITEM", "C_VALITEM", "OPERATION"};
    // Gives one count for each table in the order of the list above. For campaign 1 that is
    // 1,1,3,1,1,1, where the third figure is its three pupils.
    auto rowsOf = [&](const QString& where) {
        QStringList counts;
        for (const QString& table : tables) {
            counts << scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(table, where)).toString();
        }
        return counts.join(u',');
    };
    {
        // The six deletions belong together: without the commit below, leaving the block would
        // undo them all.
        Transaction transaction(*db_);
        for (const char* name :
             {"SUPOPER_ECO", "SUPOPER_CLA", "SUPOPER_ELV", "SUPOPER_ITM", "SUPOPER_VIT", "SUPOPER_OPE"}) {
            auto query = db_->queryDef(name);
            ASSERT_TRUE(query);
            ASSERT_TRUE(query->setParameter("NUM_OPER", "2"));
            ASSERT_TRUE(query->execute()) << name;
        }
        ASSERT_TRUE(transaction.commit());
    }
    EXPECT_EQ(rowsOf("NO_OPER = 2"), "0,0,0,0,0,0");
    EXPECT_EQ(rowsOf("NO_OPER = 3"), "1,1,5,1,1,1");
    EXPECT_EQ(rowsOf("NO_CAMP = 1"), "1,1,3,1,1,1");
    // Empties campaign 2, of which operation 3 is still left, so the zeros below result from these
    // queries and not only from the earlier deletions.
    for (const char* name :
         {"VIDE_ECOLE", "VIDE_CLASSE", "VIDE_ELEVE", "VIDE_ITEM", "VIDE_VALITEM", "VIDE_CAMP", "VIDE_OPER"}) {
        auto query = db_->queryDef(name);
        ASSERT_TRUE(query);
        ASSERT_TRUE(query->setParameter("NUM_CAMP", 2));
        ASSERT_TRUE(query->execute()) << name;
    }
    EXPECT_EQ(rowsOf("NO_CAMP = 2"), "0,0,0,0,0,0");
    EXPECT_EQ(rowsOf("NO_CAMP = 1"), "1,1,3,1,1,1");
    // CAMPAGNE is not among the tables counted by rowsOf, so it is checked by itself.
    EXPECT_EQ(scalar("SELECT group_concat(NO_CAMP) FROM CAMPAGNE").toString(), "1");
}

TEST_F(StoreFixture, TransactionUndoesEverythingWhenNotCommitted) {
    addCampaign(1, 1, "CE2", 2);
    {
        Transaction transaction(*db_);
        ASSERT_TRUE(transaction.started());
        ASSERT_TRUE(db_->execute("DELETE FROM C_ELEVE"));
        {
            // The commit of the inner transaction is not final. The outer one ends without a
            // commit, so the deleted school comes back together with the pupils.
            Transaction inner(*db_);
            ASSERT_TRUE(db_->execute("DELETE FROM C_ECOLE"));
            ASSERT_TRUE(inner.commit());
        }
        EXPECT_FALSE(db_->execute("DELETE FROM TABLE_ABSENTE"));
    }
    EXPECT_EQ(scalar("SELECT count(*) FROM C_ELEVE").toInt(), 2);
    EXPECT_EQ(scalar("SELECT count(*) FROM C_ECOLE").toInt(), 1);
}

TEST_F(StoreFixture, AppendAddsMissingColumnsWithTheirTypeAndDefaults) {
    // An ordinary table plays the import table here. RESEAU and NOTE are the columns that C_ECOLE
    // lacks, and the second row leaves NO_CAMP null to test the default.
    sql("CREATE TABLE ECOLE (NO_CAMP NUMERIC(4,0), NO_ECOLE NUMERIC(4,0), NOM_ECOLE CHAR(40), RESEAU CHAR(12), "
        "NOTE NUMERIC(5,2));"
        "INSERT INTO ECOLE VALUES (0, 7, 'Jaurès', 'Rep', 12.5), (NULL, 8, 'Ferry', NULL, NULL);");
    auto append = db_->queryDef("AJOUT_ECOLE");
    ASSERT_TRUE(append);
    auto appended = append->execute();
    ASSERT_TRUE(appended) << appended.message().toStdString();
    EXPECT_EQ(*appended, 2);
    // NO_CAMP is 0 for the null in the second row, and NO_OPER is 0 although ECOLE has no such
    // column. Only RESEAU and NOTE may be null: in SQLite a null in any other part would make the
    // whole row drop out of the joined text.
    EXPECT_EQ(scalar("SELECT group_concat(NO_CAMP || '/' || NO_OPER || '/' || NO_ECOLE || '/' || ifnull(RESEAU, '-') "
                     "|| '/' || ifnull(NOTE, '-')) FROM C_ECOLE")
                  .toString(),
              "0/0/7/Rep/12.5,0/0/8/-/-");
    const auto columns = db_->tableColumns("C_ECOLE");
    // Missing columns are added at the end, in their order in the source table and with its
    // declared types.
    EXPECT_EQ(columns.at(columns.size() - 2), qMakePair(QString("RESEAU"), QString("CHAR(12)")));
    EXPECT_EQ(columns.last(), qMakePair(QString("NOTE"), QString("NUMERIC(5,2)")));
    EXPECT_EQ(scalar("SELECT count(*) FROM C_ECOLE WHERE RESEAU = 'REP'").toInt(), 1) << "new text column ignores case";
}

}  // namespace
}  // namespace kestrane::store

namespace kestrane::store::testing {
namespace {

TEST_F(StoreFixture, CompiledQueriesFollowTheStoredQueriesTheyRead) {
    // Q_B does not exist yet, so the second text reads it as a table name until a change below
    // creates a query of that name.
    const QStringList texts = {QStringLiteral("SELECT N FROM Q_A;"), QStringLiteral("SELECT Q_B.N FROM Q_B;")};
    // Returns the message when compiling fails, so that a failure also shows up in the comparison.
    const auto compiledTexts = [&] {
        const auto all = db_->compileAll(texts, {}, QStringLiteral("RQU_LIBRE"));
        return all ? all->at(0).sql + u'|' + all->at(1).sql : all.message();
    };
    // The reference: each text is compiled on its own, and compiling them together must give the
    // same SQL.
    const auto compiledOneByOne = [&] {
        QStringList sqls;
        for (const QString& text : texts) {
            const auto one = db_->compile(text, {}, QStringLiteral("RQU_LIBRE"));
            sqls << (one ? one->sql : one.message());
        }
        return sqls.join(u'|');
    };
    ASSERT_TRUE(db_->createQueryDef(QStringLiteral("Q_A"), QStringLiteral("SELECT 1 AS N;")));
    // Compiles once before any change, so that a result wrongly kept from this call would show in
    // the loop.
    ASSERT_EQ(compiledTexts(), compiledOneByOne());
    const struct {
        const char* name;
        std::function<Status()> change;
    } changes[] = {
        {"nothing changed", [] { return Status::success(); }},
        {"a stored query read changed", [&] { return db_->queryDef(QStringLiteral("Q_A"))->setSql("SELECT 2 AS N;"); }},
        {"a name read as a table became a stored query",
         [&] { return db_->createQueryDef(QStringLiteral("Q_B"), QStringLiteral("SELECT 3 AS N;")).status(); }},
        {"a stored query read was deleted", [&] { return db_->deleteQueryDef(QStringLiteral("Q_A")); }},
    };
    // The changes build on each other: when Q_A is deleted in the last step, Q_B from the step
    // before still exists.
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.change());
        EXPECT_EQ(compiledTexts().toStdString(), compiledOneByOne().toStdString());
    }
}

TEST_F(StoreFixture, ARecordsetOpenedOnRowsReadGivesTheRowsOfItsQuery) {
    sql(
        QStringLiteral("CREATE TABLE T_N AS WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c "
                       "WHERE x < 1300) SELECT x AS N, 'n' || x AS T FROM c;"));
    const auto compiled = db_->compile(QStringLiteral("SELECT N, T FROM T_N WHERE N > [X_MIN] ORDER BY N DESC;"),
                                       {{QStringLiteral("X_MIN"), ParameterType::Integer}});
    ASSERT_TRUE(compiled) << compiled.message().toStdString();
    // Goes to the first row itself, so it gives the whole result wherever the recordset stood.
    const auto allRows = [](Recordset& recordset) {
        QList<QVariantList> rows;
        for (auto more = recordset.moveFirst(); more && *more; more = recordset.moveNext()) {
            rows.append({*recordset.field(QStringLiteral("N")), *recordset.field(QStringLiteral("T"))});
        }
        return rows;
    };
    // Results of several pages, of part of one, and empty.
    for (const int least : {100, 1000, 1300}) {
        // With N from 1 to 1300, the three limits leave 1200, 300 and 0 rows.
        SCOPED_TRACE(least);
        const ParameterValues values = {{QStringLiteral("X_MIN"), least}};
        auto read = db_->openQuery(*compiled, values);
        ASSERT_TRUE(read);
        const QList<QVariantList> expected = allRows(**read);
        ASSERT_EQ(expected.size(), 1300 - least);
        // Hands over the rows read a moment ago. The list is declared before the recordset and so
        // outlives it.
        auto opened = db_->openQuery(*compiled, values, &expected);
        ASSERT_TRUE(opened);
        // The list holds values only, so the column names must come from the compiled query, even
        // when there are no rows.
        EXPECT_EQ((*opened)->fieldNames(), (*read)->fieldNames());
        EXPECT_EQ(allRows(**opened), expected);
    }
}

}  // namespace
}  // namespace kestrane::store::testing
