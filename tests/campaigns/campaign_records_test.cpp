/*
 * Checks the functions that number, add and delete campaigns and operations, and the test for a
 * label already in use. Rows are prepared and counted through the fixture's own connection, while
 * numbering and adding go through data sources opened on the same database file. Tests that need
 * those sources call openCampaigns() or openScratch() first; the deletions and the label check
 * take the fixture's database directly.
 */
#include "campaigns/campaign_records.h"

#include "store/engine.h"
#include "store/store_fixture.h"
#include "support/succeeded.h"

#include <gtest/gtest.h>

namespace kestrane::campaigns {
namespace {

class CampaignRecordsTest : public store::testing::StoreFixture {
protected:
    // CAMPAGNE opened through its data source, as the main window opens it.
    void openCampaigns() {
        // The name and the enabled flag are set before refresh(), which opens the recordset with
        // them.
        source_.setDatabaseName(databasePath());
        source_.setEnabled(true);
        ASSERT_TRUE(succeeded(source_.refresh(engine_)));
    }

    // The scratch data source RQU_LIBRE, bound to the database without a recordset.
    void openScratch() {
        scratch_.setDatabaseName(databasePath());
        scratch_.setEnabled(true);
        ASSERT_TRUE(succeeded(scratch_.refresh(engine_)));
    }

    // The row count of each campaign table and OPERATION for operation `operation`.
    QList<int> operationRows(int operation) {
        // Counts come in the order of kOperationTables, so two lists can be compared table by
        // table.
        QList<int> counts;
        for (const char* table : kOperationTables) {
            counts << scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE NO_OPER = %2").arg(table).arg(operation))
                          .toInt();
        }
        return counts;
    }

    // CAMPAGNE is left out because deleting an operation keeps its campaign.
    static constexpr const char* kOperationTables[] = {"OPERATION", "C_ECOLE", "C_CLASSE",
                                                       "C_ELEVE",   "C_ITEM",  "C_VALITEM"};

    // Declared before the data sources, so it is destroyed after them.
    store::Engine engine_;
    store::DataSource source_{QStringLiteral("CAMPAGNE"), QStringLiteral("CAMPAGNE")};
    store::DataSource scratch_{QStringLiteral("RQU_LIBRE"), QString()};
};

// A new campaign is numbered after the largest number present, whatever the
// gaps and the order of the rows, and 1 in an empty table.
TEST_F(CampaignRecordsTest, NewCampaignNumberFollowsTheLargestOne) {
    // For {2, 9, 4} the answer 10 rules out counting the rows, which would give 4, and following
    // the last row, which would give 5.
    const struct {
        const char* name;
        QList<int> numbers;
        qint64 next;
    } cases[] = {{"empty table", {}, 1}, {"one campaign", {1}, 2}, {"gaps, largest not last", {2, 9, 4}, 10}};
    openScratch();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sql(QStringLiteral("DELETE FROM CAMPAGNE;"));
        for (int number : c.numbers) {
            sql(QStringLiteral("INSERT INTO CAMPAGNE (NO_CAMP, LIBELLE) VALUES (%1, 'C%1');").arg(number));
        }
        // Opened again for each case, after its rows are in place, so the recordset is refreshed
        // on them.
        openCampaigns();
        const Result<qint64> next = nextCampaignNumber(source_, scratch_);
        ASSERT_TRUE(succeeded(next));
        EXPECT_EQ(*next, c.next);
    }
}

TEST_F(CampaignRecordsTest, NewCampaignNumberNeedsTheCampaignsOpen) {
    // Only the scratch source is opened; `source_` has no recordset, and the message must name the
    // table.
    openScratch();
    const Result<qint64> next = nextCampaignNumber(source_, scratch_);
    EXPECT_EQ(next.message(), QStringLiteral("La table CAMPAGNE n'est pas ouverte."));
}

TEST_F(CampaignRecordsTest, DeletingAnOperationRemovesItsRowsOnly) {
    addCampaign(1, 1, QStringLiteral("CE2"), 3);
    addCampaign(2, 2, QStringLiteral("CM1"), 2);
    addCampaign(3, 3, QStringLiteral("CE2"), 1);
    // Counts are taken before the deletion for the campaigns on either side of number 2, so a
    // deletion reaching too far would show.
    const QList<int> first = operationRows(1);
    const QList<int> third = operationRows(3);
    ASSERT_TRUE(succeeded(deleteOperationRows(*db_, QStringLiteral("2"))));
    EXPECT_EQ(operationRows(2), QList<int>(std::size(kOperationTables), 0));
    EXPECT_EQ(operationRows(1), first);
    EXPECT_EQ(operationRows(3), third);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM CAMPAGNE").toInt(), 3) << "the campaigns stay";
}

// A deletion that cannot run to its end deletes nothing.
TEST_F(CampaignRecordsTest, AnOperationIsDeletedWhollyOrNotAtAll) {
    addCampaign(1, 1, QStringLiteral("CE2"), 3);
    // Without this stored query the deletion cannot complete; the counts must then be unchanged in
    // all six tables.
    sql(QStringLiteral("DELETE FROM KESTRANE_QUERIES WHERE NAME = 'SUPOPER_OPE';"));
    const QList<int> before = operationRows(1);
    EXPECT_FALSE(deleteOperationRows(*db_, QStringLiteral("1")).ok());
    EXPECT_EQ(operationRows(1), before);
}

TEST_F(CampaignRecordsTest, LabelsAreComparedWithoutRegardToCaseExceptTheNamedCampaign) {
    sql(QStringLiteral("INSERT INTO CAMPAGNE (NO_CAMP, LIBELLE, DATE) VALUES (1, 'Évaluation CE2', '2005-10-01');"));
    // With `except` 0 no campaign is left out; with 1 the campaign's own label is no clash. Case
    // is ignored for É as well, which SQLite's built-in NOCASE does not do, but É and E remain
    // different letters.
    const struct {
        const char* label;
        qint64 except;
        bool taken;
    } cases[] = {{"évaluation ce2", 0, true},
                 {"ÉVALUATION CE2", 0, true},
                 {"Évaluation CE2", 1, false},
                 {"Evaluation CE2", 0, false},
                 {"Évaluation CM1", 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const Result<bool> taken = labelTaken(*db_, QString::fromUtf8(c.label), c.except);
        ASSERT_TRUE(succeeded(taken));
        EXPECT_EQ(*taken, c.taken);
    }
}

TEST_F(CampaignRecordsTest, DeletingACampaignRemovesItsRowsOnly) {
    addCampaign(1, 1, QStringLiteral("CE2"), 3);
    addCampaign(2, 2, QStringLiteral("CM1"), 2);
    ASSERT_TRUE(succeeded(deleteCampaignRows(*db_, QStringLiteral("1"))));
    for (const char* table : {"CAMPAGNE", "OPERATION", "C_ECOLE", "C_CLASSE", "C_ELEVE", "C_ITEM", "C_VALITEM"}) {
        SCOPED_TRACE(table);
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE NO_CAMP = 1").arg(table)).toInt(), 0);
        // Campaign 2 has rows in all these tables, so a deletion without the campaign condition
        // would fail here.
        EXPECT_GT(scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE NO_CAMP = 2").arg(table)).toInt(), 0);
    }
}

TEST_F(CampaignRecordsTest, NewCampaignIsAddedAndMadeCurrent) {
    addCampaign(1, 1, QStringLiteral("CE2"), 0);
    openCampaigns();
    // The qualified name is needed: inside the test, plain addCampaign is the fixture's helper,
    // which hides the function under test.
    ASSERT_TRUE(succeeded(campaigns::addCampaign(source_, 2, QDate(2026, 9, 1), QStringLiteral("Rentrée 2026"))));
    // Reading the field without moving shows that the new row is the current one; the query below
    // checks the date as stored, in ISO form.
    EXPECT_EQ(source_.recordset()->field(QStringLiteral("LIBELLE"))->toString(), "Rentrée 2026");
    EXPECT_EQ(scalar("SELECT DATE FROM CAMPAGNE WHERE NO_CAMP = 2").toString(), "2026-09-01");
}

TEST_F(CampaignRecordsTest, NewCampaignStopsAtTheFirstFailedStep) {
    // A table whose label column has another name: setting the label fails,
    // and the row must not be written without it.
    sql(QStringLiteral("ALTER TABLE CAMPAGNE RENAME COLUMN LIBELLE TO TITRE;"));
    openCampaigns();
    const Status added = campaigns::addCampaign(source_, 1, QDate(2026, 9, 1), QStringLiteral("Rentrée 2026"));
    EXPECT_FALSE(added);
    EXPECT_TRUE(added.message().contains(u"LIBELLE")) << added.message().toStdString();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM CAMPAGNE").toInt(), 0);
    // The started row must also be dropped from the recordset, not left waiting for a later
    // update.
    EXPECT_FALSE(source_.recordset()->editPending());
}

}  // namespace
}  // namespace kestrane::campaigns
