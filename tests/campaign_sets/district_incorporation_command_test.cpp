#include "import/district_incorporation.h"

#include "school_sets/district_set.h"

#include "session_fixture.h"
#include "support/succeeded.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace kestrane::import {
namespace {

using DistrictIncorporationCommand = testing::SessionFixture;

// Two districts' downloaded sets, one of them incomplete, incorporated
// without a window: the complete one is merged as one operation of the
// campaign, the other is named in the outcome and the report, and the
// import tables are open again.
TEST_F(DistrictIncorporationCommand, MergesTheCompleteSetsAndNamesTheOthers) {
    tools::DistrictSetOptions options;
    options.pupils = 3;
    options.campaign = 12;
    options.itemsPerTest = 1;
    ASSERT_TRUE(succeeded(tools::writeDistrictSet(folder() + "nord", options)));
    ASSERT_TRUE(QDir(folder() + "sud").mkpath("."));
    ASSERT_TRUE(QFile(folder() + "sud/expcamp.txt").open(QIODevice::WriteOnly));
    variables.annee_trimestre = QStringLiteral("20052006_2");
    IncorporationCalls calls;
    calls.chooseYearAndTrimester = [] {
        ADD_FAILURE() << "the year is already answered";
        return std::optional<QString>();
    };
    calls.districtSets = [this](const QString& yearFolder) {
        EXPECT_EQ(yearFolder, "20052006_2");
        return QList<DistrictSetFolder>{{"NORD", folder() + "nord"}, {"SUD", folder() + "sud"}};
    };
    calls.progressMaximum = [](int) {};
    calls.progress = [](int) {};
    calls.campaignNumber = QStringLiteral("1");
    calls.today = QDate(2006, 3, 20);
    session.close_dbf();

    const IncorporationOutcome outcome = incorpore_circonscriptions(session, user, calls);

    EXPECT_EQ(outcome.merged, 1);
    EXPECT_EQ(outcome.notMerged, QStringList{"SUD"});
    EXPECT_TRUE(succeeded(outcome.reopened));
    EXPECT_EQ(query("SELECT LIBELLE FROM OPERATION WHERE NO_CAMP = 1"), "Campagne : 12 (NORD, 20052006_2)");
    EXPECT_TRUE(variables.campagne_modifiee);
    EXPECT_TRUE(user.lines.last().startsWith("Circonscription SUD non incorporée : "));
    EXPECT_TRUE(user.shown.isEmpty());
    EXPECT_EQ(user.busyDepth, 0);
    EXPECT_TRUE(importTablesOpen());
}

}  // namespace
}  // namespace kestrane::import
