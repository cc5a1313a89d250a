#include "campaigns/campaign_views.h"

#include "store/recordset.h"
#include "store/store_fixture.h"
#include "support/succeeded.h"

#include <gtest/gtest.h>

namespace kestrane::campaigns {
namespace {

using store::SourceId;

class CampaignViewsTest : public store::testing::StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        addCampaign(1, 1, QStringLiteral("CM1"), 2);
        addCampaign(2, 2, QStringLiteral("CE1"), 0);
        addCampaign(3, 3, QStringLiteral("CE2"), 3);
        db_.reset();  // the data sources open their own shared connection
        ASSERT_TRUE(succeeded(sources_.open_bdd(dir_.path(), [] { return Status::success(); })));
    }

    qint64 rows(SourceId id) {
        store::Recordset* recordset = sources_.get(id).recordset();
        if (!recordset) {
            ADD_FAILURE() << "no recordset";
            return -1;
        }
        const Result<qint64> count = recordset->recordCount();
        EXPECT_TRUE(succeeded(count));
        return count ? *count : -1;
    }

    store::DataSources sources_;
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
        EXPECT_EQ(rows(SourceId::VIEW_OPER), c.operations);
        EXPECT_EQ(rows(SourceId::VIEW_RAPPORT), c.pupils);
        EXPECT_EQ(rows(SourceId::VIEW_CAMP), c.pupils);
    }
}

TEST_F(CampaignViewsTest, ClosedDatabaseIsAFailure) {
    ASSERT_TRUE(succeeded(sources_.close_bdd(false)));
    EXPECT_FALSE(filterCampaignViews(sources_, QStringLiteral("1")).ok());
}

}  // namespace
}  // namespace kestrane::campaigns
