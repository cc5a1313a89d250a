#include "campaigns/campaign_records.h"

#include "store/store_fixture.h"
#include "support/succeeded.h"

#include <gtest/gtest.h>

namespace kestrane::campaigns {
namespace {

class CampaignRecordsTest : public store::testing::StoreFixture {};

TEST_F(CampaignRecordsTest, LabelsAreComparedWithoutRegardToCaseExceptTheNamedCampaign) {
    sql(QStringLiteral("INSERT INTO CAMPAGNE (NO_CAMP, LIBELLE, DATE) VALUES (1, 'Évaluation CE2', '2005-10-01');"));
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
        EXPECT_GT(scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE NO_CAMP = 2").arg(table)).toInt(), 0);
    }
}

}  // namespace
}  // namespace kestrane::campaigns
