/*
 * Checks the store's named data sources, the helpers that fill them with queries and the
 * recordsets they expose. The name tests compare fixed lists with sources that no database backs.
 * The fixture tests open the sources first and then point db_ at the connection those sources use,
 * so rows written through the fixture land in the tables the sources read. Most query tests repeat
 * one cycle: delete the stored query RQU_LIBRE, store a new text under that name, then walk the
 * source's recordset. Failed calls are checked for what they leave in place as well as for their
 * result.
 */
#include "store/data_sources.h"
#include "store/query_def.h"
#include "store/query_helpers.h"
#include "store_fixture.h"

#include <gtest/gtest.h>

namespace kestrane::store {
namespace {

// A bound text box as window code would write it.
class FakeBox : public BoundField {
public:
    explicit FakeBox(QString field) : field_(std::move(field)) {}
    QString fieldName() const override { return field_; }
    bool isModified() const override { return modified_; }
    QVariant editedValue() const override { return text_; }
    // Clears the flag along with replacing the text, so a value loaded from a row is not taken for
    // an edit. A null value becomes an empty text.
    void showValue(const QVariant& value) override {
        text_ = value.toString();
        modified_ = false;
    }
    // Leaves the text alone: after a save the box still shows what was typed.
    void markSaved() override { modified_ = false; }
    // The one place that raises the flag, as a user's typing would.
    void type(const QString& text) {
        text_ = text;
        modified_ = true;
    }
    QString text_;

private:
    QString field_;
    bool modified_ = false;
};

class DataSourcesTest : public testing::StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        db_.reset();  // the data sources open their own shared connection
        bool importTablesOpened = false;
        // The callback opens nothing and reports success, which leaves the import sources without
        // a database; a test below relies on that.
        ASSERT_TRUE(sources_.open_bdd(dir_.path(), [&] {
            importTablesOpened = true;
            return Status::success();
        }));
        ASSERT_TRUE(importTablesOpened);
        ASSERT_TRUE(sources_.bdd_ouverte());
        // From here db_ and the sources share one connection, so the fixture's helpers and the
        // sources work on the same database.
        db_ = *sources_.get(SourceId::CAMPAGNE).database();
    }

    DataSource& rqu() { return sources_.get(SourceId::RQU_LIBRE); }
    // Reads the current row, which is the first one only just after opening. Neither the recordset
    // nor the field result is checked, so the source must be open on a row and the column must
    // exist.
    QVariant first(DataSource& source, const char* field) { return *source.recordset()->field(field); }

    DataSources sources_;
};

// Each of the 22 data sources answers to its own name and reads the record
// source the main window gives it.
TEST(DataSourceNames, EachSourceHasItsNameAndRecordSource) {
    using enum SourceId;
    const std::vector<std::tuple<SourceId, const char*, const char*>> cases = {{ECOLE, "ECOLE", "ECOLE"},
                                                                               {CLASSE, "CLASSE", "CLASSE"},
                                                                               {ELEVE, "ELEVE", "ELEVE"},
                                                                               {ITEM, "ITEM", "ITEM"},
                                                                               {VALITEM, "VALITEM", "VALITEM"},
                                                                               {KRP, "KRP", "KRP"},
                                                                               {NATIONAL, "NATIONAL", "NATIONAL"},
                                                                               {C_ECOLE, "C_ECOLE", "C_ECOLE"},
                                                                               {C_CLASSE, "C_CLASSE", "C_CLASSE"},
                                                                               {C_ELEVE, "C_ELEVE", "C_ELEVE"},
                                                                               {C_ITEM, "C_ITEM", "C_ITEM"},
                                                                               {C_VALITEM, "C_VALITEM", "C_VALITEM"},
                                                                               {CAMPAGNE, "CAMPAGNE", "CAMPAGNE"},
                                                                               {OPERATION, "OPERATION", "OPERATION"},
                                                                               {VIEW_CAMP, "VIEW_CAMP", ""},
                                                                               {VIEW_OPER, "VIEW_OPER", ""},
                                                                               {VIEW_RAPPORT, "VIEW_RAPPORT", ""},
                                                                               {COMPTE_ECOLE, "COMPTE_ECOLE", ""},
                                                                               {COMPTE_CLASSE, "COMPTE_CLASSE", ""},
                                                                               {RQU_LIBRE, "RQU_LIBRE", ""},
                                                                               {RQU_LIBRE2, "RQU_LIBRE2", ""},
                                                                               {EXCEL, "EXCEL", "Feuil1"}};
    // Nothing is opened here: names and record sources must be right from construction on.
    DataSources sources;
    for (const auto& [id, name, recordSource] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(sources.get(id).name(), QLatin1String(name));
        EXPECT_EQ(DataSources::nameOf(id), QLatin1String(name));
        EXPECT_EQ(sources.get(id).recordSource(), QLatin1String(recordSource));
    }
}

// The five campaign tables, in the order of the school export set, each with
// its data source, the import table its rows come from and that table's data
// source, and its column of the school number.
TEST(DataSourceNames, CampaignTablesWithTheirImportTableAndSchoolColumn) {
    using enum SourceId;
    // The position in this list counts, because the entries are compared by index. The school
    // column is spelled NO_ECOLE in the first two tables and NOECOLE in the other three.
    const std::tuple<SourceId, const char*, const char*, SourceId, const char*> expected[] = {
        {C_ECOLE, "C_ECOLE", "ECOLE", ECOLE, "NO_ECOLE"},        {C_CLASSE, "C_CLASSE", "CLASSE", CLASSE, "NO_ECOLE"},
        {C_ELEVE, "C_ELEVE", "ELEVE", ELEVE, "NOECOLE"},         {C_ITEM, "C_ITEM", "ITEM", ITEM, "NOECOLE"},
        {C_VALITEM, "C_VALITEM", "VALITEM", VALITEM, "NOECOLE"},
    };
    // Must stop the test on a mismatch: the loop runs to the size of kCampaignTables and would
    // read past the end of a shorter expected list.
    ASSERT_EQ(kCampaignTables.size(), std::size(expected));
    for (std::size_t i = 0; i < kCampaignTables.size(); ++i) {
        const auto& [source, name, importTable, importSource, schoolColumn] = expected[i];
        SCOPED_TRACE(name);
        const CampaignTable& table = kCampaignTables[i];
        EXPECT_EQ(table.source, source);
        EXPECT_STREQ(table.name, name);
        EXPECT_STREQ(table.importTable, importTable);
        EXPECT_EQ(table.importSource, importSource);
        EXPECT_STREQ(table.schoolColumn, schoolColumn);
    }
}

TEST_F(DataSourcesTest, AllDatabaseSideSourcesShareOneConnection) {
    // Compares the shared pointers themselves, so two separate connections to the same file would
    // not pass.
    EXPECT_EQ(*sources_.get(SourceId::C_ELEVE).database(), *sources_.get(SourceId::RQU_LIBRE2).database());
    EXPECT_FALSE(sources_.get(SourceId::ECOLE).database()) << "import tables are opened by their own code";
    const Result<std::shared_ptr<Database>> unopened = sources_.get(SourceId::EXCEL).database();
    ASSERT_FALSE(unopened);
    EXPECT_TRUE(unopened.message().startsWith(u"La base de données BDD.MDB n'est pas ouverte"));
    // Closing takes the recordset away from the source and disables it, and refresh then fails
    // instead of reopening the database.
    ASSERT_TRUE(sources_.close_bdd(false));
    EXPECT_FALSE(sources_.bdd_ouverte());
    EXPECT_EQ(sources_.get(SourceId::CAMPAGNE).recordset(), nullptr);
    EXPECT_FALSE(sources_.get(SourceId::CAMPAGNE).isEnabled());
    EXPECT_FALSE(sources_.get(SourceId::CAMPAGNE).refresh(sources_.engine())) << "off: cannot be opened";
}

TEST_F(DataSourcesTest, HelpersConvertTheirParameters) {
    // The campaigns get different pupil counts, 3 and 5, so the count alone tells which campaign
    // number the helper passed on.
    addCampaign(12, 1, "CE2", 3);
    addCampaign(14, 2, "CE2", 5);
    const QString count = "SELECT Count(*) AS N FROM VIEW_RAPPORT";
    struct Case {
        QVariant value;
        int expected;
    };
    // Halves round to the even neighbour: 12.5 gives campaign 12 and its 3 pupils, 13.5 gives
    // campaign 14 and its 5. The text with a decimal comma converts like the number 13.5.
    for (const Case& c : {Case{QString("12"), 3}, Case{12.5, 3}, Case{13.5, 5}, Case{QString("13,5"), 5}}) {
        SCOPED_TRACE(c.value.toString().toStdString());
        // The name has to be free before each call, since the helper creates the query anew.
        ASSERT_TRUE(sup_requete(rqu(), "RQU_LIBRE"));
        ASSERT_TRUE(DonneRequeteAvecParam(rqu(), "RQU_LIBRE", count, "NUM_CAMP", c.value));
        EXPECT_EQ(first(rqu(), "N").toInt(), c.expected);
    }
    // The whole numbers lie just outside or well outside the 16-bit range of -32768 to 32767, and
    // the last value is no number at all. All three are refused rather than wrapped or read as 0.
    for (const QVariant& bad : {QVariant(40000), QVariant(-32769), QVariant(QString("douze"))}) {
        SCOPED_TRACE(bad.toString().toStdString());
        ASSERT_TRUE(sup_requete(rqu(), "RQU_LIBRE"));
        EXPECT_FALSE(DonneRequeteAvecParam(rqu(), "RQU_LIBRE", count, "NUM_CAMP", bad));
        // The 5 comes from the last successful case above, campaign 14.
        EXPECT_EQ(first(rqu(), "N").toInt(), 5) << "the data source keeps its result";
    }
    EXPECT_TRUE(db_->queryDef("RQU_LIBRE")) << "the query created before the failure stays";

    // The number is given as text here and as an integer in the next filter; both must select the
    // right campaign.
    ASSERT_TRUE(DonneFiltre(sources_.get(SourceId::VIEW_OPER), "VIEW_OPER", "NUM_CAMP", "14"));
    EXPECT_EQ(first(sources_.get(SourceId::VIEW_OPER), "NO_OPER").toInt(), 2);
    ASSERT_TRUE(DonneFiltre2(sources_.get(SourceId::VIEW_CAMP), "VIEW_CAMP", "NUM_CAMP", 12, "X_NIV", "CE2"));
    EXPECT_EQ(*sources_.get(SourceId::VIEW_CAMP).recordset()->recordCount(), 3);
    EXPECT_FALSE(DonneFiltre(sources_.get(SourceId::VIEW_OPER), "ABSENTE", "NUM_CAMP", 1));
}

TEST_F(DataSourcesTest, ScalarValueReadsTheFirstColumnOfTheFirstRow) {
    // The condition matches no row, so the count is 0 and the expected 7 can come only from the
    // bound parameter.
    const Result<QVariant> count =
        scalarValue(*db_, QStringLiteral("SELECT COUNT(*) + ?1 FROM CAMPAGNE WHERE NO_CAMP < 0"), {QVariant(7)});
    ASSERT_TRUE(count) << count.message().toStdString();
    EXPECT_EQ(count->toLongLong(), 7);
    // A query without rows succeeds with a null value, so a caller must tell that apart from a
    // failed query.
    const Result<QVariant> none = scalarValue(*db_, QStringLiteral("SELECT NO_CAMP FROM CAMPAGNE WHERE NO_CAMP < 0"));
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->isNull());
    EXPECT_FALSE(scalarValue(*db_, QStringLiteral("SELECT FROM")));
}

TEST_F(DataSourcesTest, ScratchQueryNeedsAnExactCaseDeletion) {
    ASSERT_TRUE(sup_requete(rqu(), "RQU_LIBRE"));
    ASSERT_TRUE(DonneRequete(rqu(), "RQU_LIBRE", "SELECT 1 AS A;"));
    // Reports success although nothing was deleted. The stored name is still taken, which is why
    // storing the second text under it fails below.
    EXPECT_TRUE(sup_requete(rqu(), "rqu_libre")) << "no such name: nothing happens";
    EXPECT_TRUE(sup_requete(rqu(), "INCONNUE"));
    EXPECT_FALSE(DonneRequete(rqu(), "RQU_LIBRE", "SELECT 2 AS A;"));
    EXPECT_EQ(first(rqu(), "A").toInt(), 1) << "left on the first result";

    // A second set of sources on the same folder shows that the query text was kept in the
    // database, and that the refused text never replaced it.
    ASSERT_TRUE(sources_.close_bdd(false));
    DataSources next;
    ASSERT_TRUE(next.open_bdd(dir_.path(), {}));
    EXPECT_EQ((*next.get(SourceId::RQU_LIBRE).database())->queryDef("RQU_LIBRE")->sql(), "SELECT 1 AS A;");
}

TEST_F(DataSourcesTest, BoundBoxSavesItsEditBeforeTheRowChanges) {
    addCampaign(1, 1, "CE2", 0);
    addCampaign(2, 2, "CE2", 0);
    DataSource& campagne = sources_.get(SourceId::CAMPAGNE);
    // The campaigns were added after the sources opened, so the recordset is read again and stands
    // on campaign 1 before the box is bound.
    ASSERT_TRUE(campagne.refresh(sources_.engine()));
    FakeBox box("COMM_GLOB");
    campagne.bind(&box);
    box.type("Bons résultats");
    // The edit has to be written while campaign 1 is still current. If the move came first, the
    // text would be lost or land in campaign 2.
    ASSERT_TRUE(*campagne.recordset()->moveNext());
    EXPECT_EQ(box.text_, "") << "the box shows the second campaign";
    EXPECT_EQ(scalar("SELECT COMM_GLOB FROM CAMPAGNE WHERE NO_CAMP = 1").toString(), "Bons résultats");
    box.type("À revoir");
    ASSERT_TRUE(campagne.saveBoundEdits()) << "before a report and at shutdown";
    EXPECT_EQ(scalar("SELECT COMM_GLOB FROM CAMPAGNE WHERE NO_CAMP = 2").toString(), "À revoir");
    // No explicit save follows: closing must itself write an edit that is still pending.
    box.type("Fermeture");
    ASSERT_TRUE(sources_.close_bdd(false));
    // The box is a local variable while the sources live as long as the fixture, so the pointer
    // must be withdrawn before the box goes away.
    campagne.unbind(&box);
    // Reads through a newly opened database, because the sources' shared connection has been
    // closed.
    auto reopened = Database::open(databasePath());
    ASSERT_TRUE(reopened);
    db_ = *reopened;
    EXPECT_EQ(scalar("SELECT COMM_GLOB FROM CAMPAGNE WHERE NO_CAMP = 2").toString(), "Fermeture");
}

TEST_F(DataSourcesTest, TableRecordsetMovesFindsAndEdits) {
    DataSource& operation = sources_.get(SourceId::OPERATION);
    Recordset& rs = *operation.recordset();
    EXPECT_TRUE(rs.eof() && rs.bof());
    // A move from an empty recordset is an error, unlike a move that runs off the end, which
    // succeeds with the value false.
    EXPECT_FALSE(rs.moveNext()) << "no current row";
    for (int n = 1; n <= 5; ++n) {
        ASSERT_TRUE(rs.addNew());
        // Even n go to campaign 1 and odd n to campaign 2, so campaign 1 owns operations 2 and 4.
        // The searches below depend on this.
        ASSERT_TRUE(rs.setField("NO_CAMP", n % 2 + 1));
        // The lower-case name reaches the column NO_OPER: field names ignore case.
        ASSERT_TRUE(rs.setField("no_oper", n));
        ASSERT_TRUE(rs.setField("DATE", QDate(2006, 1, n)));
        ASSERT_TRUE(rs.update());
    }
    EXPECT_EQ(*rs.recordCount(), 5);
    ASSERT_TRUE(*rs.moveLast());
    EXPECT_EQ(first(operation, "NO_OPER").toInt(), 5);
    EXPECT_EQ(first(operation, "DATE").toDate(), QDate(2006, 1, 5));
    // Three back from operation 5 is operation 2.
    ASSERT_TRUE(*rs.move(-3));
    EXPECT_EQ(first(operation, "NO_OPER").toInt(), 2);
    // Ten rows on from the second of five is past the end, so the call returns false and leaves no
    // current row.
    EXPECT_FALSE(*rs.move(10));
    EXPECT_TRUE(rs.eof());
    // The search starts while the recordset stands past the end, and still finds operation 4, the
    // last of campaign 1.
    ASSERT_TRUE(*rs.findLast("NO_CAMP = ?", {1}));
    EXPECT_EQ(first(operation, "NO_OPER").toInt(), 4);
    EXPECT_FALSE(*rs.findFirst("NO_CAMP = ?", {9}));
    EXPECT_EQ(first(operation, "NO_OPER").toInt(), 4) << "a failed search keeps the row";
    ASSERT_TRUE(rs.edit());
    ASSERT_TRUE(rs.setField("LIBELLE", "Ecole : Jaurès"));
    ASSERT_TRUE(rs.update());
    EXPECT_EQ(first(operation, "LIBELLE").toString(), "Ecole : Jaurès");
    // An unknown column gives a failed result, not a null value.
    EXPECT_FALSE(rs.field("ABSENT"));
}

TEST_F(DataSourcesTest, QueryRecordsetPagesThroughLargeResults) {
    // Numbers the pupils from 1 to 1300 in insertion order, so each row's number is also its
    // position in the result.
    sql("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1300) "
        "INSERT INTO C_ELEVE (NO_CAMP, NOELEVE, NOM) SELECT 1, i, 'Nom' || i FROM n;");
    ASSERT_TRUE(sup_requete(rqu(), "RQU_LIBRE"));
    ASSERT_TRUE(
        DonneRequete(rqu(), "RQU_LIBRE", "SELECT C_ELEVE.NOELEVE, C_ELEVE.NOM FROM C_ELEVE WHERE C_ELEVE.NO_CAMP = 1"));
    Recordset& rs = *rqu().recordset();
    EXPECT_EQ(*rs.recordCount(), 1300);
    int visited = 0;
    // The loop ends on an error as well as on the last row; the count checked after it tells the
    // two apart.
    for (auto moved = rs.moveFirst(); moved && *moved; moved = rs.moveNext()) {
        ++visited;
        ASSERT_EQ(rs.field("NOELEVE")->toInt(), visited);
    }
    EXPECT_EQ(visited, 1300);
    // The stored name is Nom1100, so the search ignores case. The moves after it go on from the
    // row found.
    ASSERT_TRUE(*rs.findFirst("NOM = ?", {"nom1100"}));
    EXPECT_EQ(rs.field("NOELEVE")->toInt(), 1100);
    ASSERT_TRUE(*rs.movePrevious());
    EXPECT_EQ(rs.field("NOELEVE")->toInt(), 1099);
    ASSERT_TRUE(*rs.moveLast());
    EXPECT_EQ(rs.field("NOELEVE")->toInt(), 1300);
    EXPECT_FALSE(rs.edit()) << "query results are read-only";
}

// A query opens on its first row alone; the rest of that page is read when a
// move leaves it. Every walk still sees each row once, in order.
TEST_F(DataSourcesTest, QueryRecordsetWalksFromItsFirstRowAcrossPages) {
    // No row, one and two test the opening, when just the first row has been read. The three
    // neighbouring large sizes would show a slip of one row at the end of a page.
    for (int rows : {0, 1, 2, 511, 512, 513}) {
        SCOPED_TRACE(rows);
        // The recursion yields 1 even when no row is wanted; the last condition drops it, so a
        // size of 0 really inserts nothing. Both placeholders receive the same number.
        sql(QStringLiteral("DELETE FROM C_ELEVE; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                           "WHERE i < %1) INSERT INTO C_ELEVE (NO_CAMP, NOELEVE) SELECT 1, i FROM n WHERE i <= %1;")
                .arg(rows));
        ASSERT_TRUE(sup_requete(rqu(), "RQU_LIBRE"));
        ASSERT_TRUE(DonneRequete(rqu(), "RQU_LIBRE", "SELECT C_ELEVE.NOELEVE FROM C_ELEVE"));
        Recordset& rs = *rqu().recordset();
        int visited = 0;
        // Starts on the row the query opened on, without moveFirst, so that the step from the
        // first row to the rest of its page is tested too.
        while (rs.hasCurrent()) {
            ASSERT_EQ(rs.field("NOELEVE")->toInt(), ++visited);
            // Checks only that the move did not fail: leaving the last row is a success with the
            // value false, and hasCurrent then ends the loop.
            ASSERT_TRUE(rs.moveNext());
        }
        EXPECT_EQ(visited, rows);
        // Walks back from the last row: with 513 rows it expects 513, 512 and so on down to 1.
        // With no rows it makes no step.
        for (int expected = rows; expected > 0; --expected) {
            ASSERT_TRUE(expected == rows ? *rs.moveLast() : *rs.movePrevious());
            ASSERT_EQ(rs.field("NOELEVE")->toInt(), expected);
        }
        if (rows > 1) {
            // Reading the query again returns to its first row, so the jump starts from there: 512
            // rows on for a result of 513.
            ASSERT_TRUE(*rs.requery());
            ASSERT_TRUE(*rs.move(rows - 1)) << "a jump from the first row to the last";
            EXPECT_EQ(rs.field("NOELEVE")->toInt(), rows);
        }
    }
}

// A grouped query's first page is read whole when it opens: the rows after
// the first are those of that one computation.
TEST_F(DataSourcesTest, GroupedQueryIsReadOnceWhenItOpens) {
    // Makes two groups: CSP 0 with one pupil and CSP 3 with two.
    sql(
        QStringLiteral("DELETE FROM C_ELEVE; INSERT INTO C_ELEVE (NO_CAMP, NOELEVE, CSP) VALUES (1, 1, 0), (1, 2, 3), "
                       "(1, 3, 3);"));
    ASSERT_TRUE(sup_requete(rqu(), "RQU_LIBRE"));
    ASSERT_TRUE(
        DonneRequete(rqu(), "RQU_LIBRE",
                     "SELECT C_ELEVE.CSP AS ITEM, Count(C_ELEVE.CSP) AS nb_item FROM C_ELEVE GROUP BY C_ELEVE.CSP"));
    // Removes the second group after the query has opened. If the move below computed the groups
    // again, it would find no second row; the rows already read still give CSP 3 with its count of
    // 2.
    sql(QStringLiteral("DELETE FROM C_ELEVE WHERE CSP = 3;"));
    Recordset& rs = *rqu().recordset();
    ASSERT_TRUE(*rs.moveNext());
    EXPECT_EQ(rs.field("ITEM")->toInt(), 3);
    EXPECT_EQ(rs.field("nb_item")->toInt(), 2);
}

}  // namespace
}  // namespace kestrane::store
