/*
 * Checks how campaigns and operations are read from the data sources into list rows. The fixture
 * stores campaigns with two, no and one operation, then opens the sources; tests move or filter a
 * recordset, read it and compare the lines as joined text. They also check which row the recordset
 * stands on afterwards, because the window goes on using that same recordset.
 */
#include "campaigns/campaign_lists.h"

#include "campaign_sources_fixture.h"
#include "campaigns/campaign_views.h"
#include "store/data_sources.h"
#include "store/recordset.h"
#include "support/succeeded.h"

#include <gtest/gtest.h>

namespace kestrane::campaigns {
namespace {

using store::SourceId;

// Campaign 1 with operations 1 (2 pupils) and 4 (3 pupils), campaign 2
// without any operation, campaign 3 with operation 3 (no pupil), through the
// data sources the main window holds.
class CampaignListsTest : public testing::CampaignSourcesFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        addCampaign(1, 1, QStringLiteral("CE2"), 2);
        // Operation 4 gets no pupil rows, only NB_ELEVE = 3, so its pupils can be counted from
        // that column alone.
        sql(
            QStringLiteral("INSERT INTO OPERATION (NO_CAMP, NO_OPER, DATE, NB_ELEVE, LIBELLE) VALUES (1, 4, "
                           "'2005-10-03', 3, 'Ecole : y');"
                           "INSERT INTO CAMPAGNE (NO_CAMP, LIBELLE, DATE) VALUES (2, 'Vide', '2005-11-01');"));
        addCampaign(3, 3, QStringLiteral("CM1"), 0);
        openSources();
    }

    store::Recordset& rows(SourceId id) { return *sources_.get(id).recordset(); }

    // An unreadable field gives a text that matches no expected value, so the comparison fails and
    // shows why.
    QString current(SourceId id, const QString& field) {
        const Result<QVariant> value = rows(id).field(field);
        return value ? value->toString() : QStringLiteral("<unreadable>");
    }
};

TEST_F(CampaignListsTest, CampaignsAreReadInOrderAndTheTableStaysOnItsRow) {
    // Campaign 2 is in the middle, so a reading that left the table on its first or last row would
    // be noticed.
    ASSERT_TRUE(succeeded(rows(SourceId::CAMPAGNE).findFirst(QStringLiteral("NO_CAMP = 2"))));
    const Result<CampaignRows> read = readCampaignRows(&rows(SourceId::CAMPAGNE));
    ASSERT_TRUE(succeeded(read));
    QStringList lines;
    for (const CampaignItem& item : read->items) {
        lines << item.number + '|' + item.label + '|' + item.date;
    }
    EXPECT_EQ(lines, (QStringList{"1|Camp 1|01/10/2005", "2|Vide|01/11/2005", "3|Camp 3|01/10/2005"}));
    EXPECT_EQ(read->currentNumber, "2");
    // `returned` is a status of its own: the reading can succeed as a whole while this one carries
    // a failure.
    EXPECT_TRUE(succeeded(read->returned));
    EXPECT_EQ(current(SourceId::CAMPAGNE, "NO_CAMP"), "2");
}

TEST_F(CampaignListsTest, ClosedTablesGiveEmptyLists) {
    ASSERT_TRUE(succeeded(sources_.close_bdd(false)));
    // The pointer is passed on unchecked after the close: the reader must answer with a
    // successful, empty result, not an error.
    const Result<CampaignRows> campaigns = readCampaignRows(sources_.get(SourceId::CAMPAGNE).recordset());
    ASSERT_TRUE(succeeded(campaigns));
    EXPECT_TRUE(campaigns->items.isEmpty());
    EXPECT_TRUE(campaigns->currentNumber.isEmpty());
    const OperationRows operations = readOperationRows(sources_.get(SourceId::VIEW_OPER).recordset());
    EXPECT_TRUE(operations.items.isEmpty());
    EXPECT_EQ(operations.pupils, 0);
}

// The operations of the selected campaign with their pupils added up; the
// view is left on its first row, which the detail shows.
TEST_F(CampaignListsTest, OperationsOfTheSelectedCampaignWithTheirPupils) {
    // Campaign 1 adds up to 2 + 3 = 5 pupils. Campaign 3 has an operation with 0 pupils, which
    // must still be listed, unlike campaign 2 with no operation.
    const struct {
        const char* name;
        const char* campaign;
        QStringList lines;
        double pupils;
    } cases[] = {
        {"two operations", "1", {"1|02/10/2005|2|Ecole : x", "4|03/10/2005|3|Ecole : y"}, 5},
        {"no operation", "2", {}, 0},
        {"no pupil", "3", {"3|02/10/2005|0|Ecole : x"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(succeeded(filterCampaignViews(sources_, QString::fromLatin1(c.campaign))));
        const OperationRows read = readOperationRows(&rows(SourceId::VIEW_OPER));
        QStringList lines;
        for (const OperationItem& item : read.items) {
            lines << item.number + '|' + item.date + '|' + item.pupils + '|' + item.label;
        }
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(read.pupils, c.pupils);
        EXPECT_TRUE(succeeded(read.returned));
        // An empty view has no current row to compare. Otherwise the first part of the first line,
        // "1" for campaign 1, is the number expected there.
        if (!c.lines.isEmpty()) {
            EXPECT_EQ(current(SourceId::VIEW_OPER, "NO_OPER"), c.lines.first().section('|', 0, 0));
        }
    }
}

TEST_F(CampaignListsTest, AnOperationAddedSinceTheLastReadingShows) {
    ASSERT_TRUE(succeeded(filterCampaignViews(sources_, QStringLiteral("2"))));
    // This first reading finds the view empty. The row is then inserted by SQL with no new
    // filtering, so the second reading has to pick it up by itself.
    EXPECT_TRUE(readOperationRows(&rows(SourceId::VIEW_OPER)).items.isEmpty());
    const Result<std::shared_ptr<store::Database>> database = sources_.get(SourceId::VIEW_OPER).database();
    ASSERT_TRUE(succeeded(database));
    ASSERT_TRUE(succeeded((*database)->connection().executeScript(
        "INSERT INTO OPERATION (NO_CAMP, NO_OPER, DATE, NB_ELEVE, LIBELLE) VALUES (2, 5, '2005-11-02', 7, "
        "'Ecole : z');")));
    const OperationRows read = readOperationRows(&rows(SourceId::VIEW_OPER));
    ASSERT_EQ(read.items.size(), 1);
    EXPECT_EQ(read.items.first().label, "Ecole : z");
    EXPECT_EQ(read.pupils, 7);
}

}  // namespace
}  // namespace kestrane::campaigns
