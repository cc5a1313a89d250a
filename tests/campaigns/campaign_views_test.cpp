#include "campaigns/campaign_views.h"

#include "campaign_sources_fixture.h"
#include "store/recordset.h"
#include "support/succeeded.h"

#include <gtest/gtest.h>

namespace kestrane::campaigns {
namespace {

using store::SourceId;

class CampaignViewsTest : public testing::CampaignSourcesFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        addCampaign(1, 1, QStringLiteral("CM1"), 2);
        addCampaign(2, 2, QStringLiteral("CE1"), 0);
        addCampaign(3, 3, QStringLiteral("CE2"), 3);
        openSources();
    }
};

// Each view shows the selected campaign alone; VIEW_CAMP holds the pupils of
// the level the campaign has pupils at, so a campaign without CE2 pupils
// still shows its own.
TEST_F(CampaignViewsTest, ViewsHoldTheSelectedCampaignAtALevelWithPupils) {
    const struct {
        const char* name;
        const char* number;
        qint64 operations;
        qint64 pupils;
    } cases[] = {{"pupils in CM1 only", "1", 1, 2}, {"no pupil", "2", 1, 0}, {"pupils in CE2", "3", 1, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(succeeded(filterCampaignViews(sources_, QString::fromLatin1(c.number))));
        EXPECT_EQ(rowCount(SourceId::VIEW_OPER), c.operations);
        EXPECT_EQ(rowCount(SourceId::VIEW_RAPPORT), c.pupils);
        EXPECT_EQ(rowCount(SourceId::VIEW_CAMP), c.pupils);
    }
}

TEST_F(CampaignViewsTest, ClosedDatabaseIsAFailure) {
    ASSERT_TRUE(succeeded(sources_.close_bdd(false)));
    EXPECT_FALSE(filterCampaignViews(sources_, QStringLiteral("1")).ok());
}

}  // namespace
}  // namespace kestrane::campaigns
