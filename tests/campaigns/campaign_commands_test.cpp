/*
 * Checks the campaign commands as the main window sees them: deleting a campaign or an operation,
 * and renaming a campaign. The fixture stores three campaigns, opens the data sources and filters
 * the views on campaign 2; the commands then run on the database behind the CAMPAGNE source. Each
 * test compares what the command returns with the rows the sources hold afterwards and with the
 * messages recorded by `user_`.
 */
#include "campaigns/campaign_commands.h"

#include "campaign_sources_fixture.h"
#include "campaigns/campaign_views.h"
#include "store/database.h"
#include "store/recordset.h"
#include "support/query_values.h"
#include "support/recording_user.h"
#include "support/succeeded.h"

#include <gtest/gtest.h>

namespace kestrane::campaigns {
namespace {

using store::SourceId;

// Three campaigns of one operation each, open through the data sources as
// the main window opens them, the views on the second campaign.
class CampaignCommandsTest : public testing::CampaignSourcesFixture {
protected:
    // The rows are added before openSources(), which closes the fixture's own connection. The
    // campaigns get 2, 3 and 1 pupils, so the count left after a deletion tells which one went.
    void SetUp() override {
        StoreFixture::SetUp();
        addCampaign(1, 1, QStringLiteral("CM1"), 2);
        addCampaign(2, 2, QStringLiteral("CE2"), 3);
        addCampaign(3, 3, QStringLiteral("CE2"), 1);
        openSources();
        ASSERT_TRUE(succeeded(filterCampaignViews(sources_, QStringLiteral("2"))));
        const Result<std::shared_ptr<store::Database>> database = sources_.get(SourceId::CAMPAGNE).database();
        ASSERT_TRUE(succeeded(database));
        database_ = *database;
    }

    // Reads the table by SQL, not through the CAMPAGNE recordset, so it shows what is stored.
    QString labels() {
        return joinedFirstColumn(database_->connection(),
                                 QStringLiteral("SELECT LIBELLE FROM CAMPAGNE ORDER BY NO_CAMP"));
    }

    std::shared_ptr<store::Database> database_;
    RecordingUser user_;
};

// The data sources show the deletion at once, and the window is given the
// campaign to select next: the first one left, none after the last.
TEST_F(CampaignCommandsTest, ADeletedCampaignLeavesEveryListAndTheFirstRemainingIsSelected) {
    EXPECT_EQ(supprime_campagne(*database_, sources_, user_, QStringLiteral("2")), "Camp 1");
    EXPECT_EQ(rowCount(SourceId::CAMPAGNE), 2);
    // Of 2 + 3 + 1 = 6 pupils, the 3 of campaign 2 are gone. The two views below were filtered on
    // that campaign, so they must be empty.
    EXPECT_EQ(rowCount(SourceId::C_ELEVE), 3);
    EXPECT_EQ(rowCount(SourceId::VIEW_CAMP), 0);
    EXPECT_EQ(rowCount(SourceId::VIEW_RAPPORT), 0);
    // With campaign 1 gone too, only campaign 3 is left to select; deleting that one leaves no
    // label to return.
    EXPECT_EQ(supprime_campagne(*database_, sources_, user_, QStringLiteral("1")), "Camp 3");
    EXPECT_EQ(supprime_campagne(*database_, sources_, user_, QStringLiteral("3")), QString());
    EXPECT_EQ(rowCount(SourceId::CAMPAGNE), 0);
    EXPECT_TRUE(user_.shown.isEmpty()) << user_.shown.join(u'\n').toStdString();
    EXPECT_EQ(user_.busyDepth, 0);
}

TEST_F(CampaignCommandsTest, ADeletedOperationLeavesTheOperationList) {
    supprime_operation(*database_, sources_, user_, QStringLiteral("2"));
    EXPECT_EQ(rowCount(SourceId::VIEW_OPER), 0);
    EXPECT_EQ(rowCount(SourceId::C_ELEVE), 3);
    EXPECT_EQ(rowCount(SourceId::CAMPAGNE), 3) << "the campaign stays";
    EXPECT_TRUE(user_.shown.isEmpty()) << user_.shown.join(u'\n').toStdString();
    EXPECT_EQ(user_.busyDepth, 0);
}

// A deletion that cannot run is told under "ATTENTION" and deletes nothing.
TEST_F(CampaignCommandsTest, AFailedDeletionIsToldAndKeepsTheRows) {
    // Both deletions depend on stored queries looked up by name, so removing these two entries
    // makes each command fail.
    const Result<qint64> dropped =
        database_->execute(QStringLiteral("DELETE FROM KESTRANE_QUERIES WHERE NAME IN ('VIDE_ECOLE', 'SUPOPER_OPE')"));
    ASSERT_TRUE(succeeded(dropped));
    // The label returned is the same as after a successful deletion; only the message tells the
    // failure.
    EXPECT_EQ(supprime_campagne(*database_, sources_, user_, QStringLiteral("2")), "Camp 1");
    supprime_operation(*database_, sources_, user_, QStringLiteral("2"));
    ASSERT_EQ(user_.shown.size(), 2) << user_.shown.join(u'\n').toStdString();
    for (const QString& shown : user_.shown) {
        EXPECT_TRUE(shown.startsWith(QStringLiteral("!ATTENTION|"))) << shown.toStdString();
    }
    EXPECT_EQ(rowCount(SourceId::CAMPAGNE), 3);
    EXPECT_EQ(rowCount(SourceId::VIEW_OPER), 1);
    EXPECT_EQ(user_.busyDepth, 0);
}

// A label is stored exactly as typed once it is allowed; a refused one
// leaves every label as it was and says why.
TEST_F(CampaignCommandsTest, ARenamingStoresAnAllowedLabelAsTypedAndRefusesTheOthers) {
    // The cases run in order on campaign 2. "camp 3" clashes with campaign 3 despite its case,
    // while "CAMP 2" differs only in case from the campaign's own label and is allowed. The last
    // label keeps its outer spaces.
    const struct {
        const char* label;
        RenameEnd end;
        const char* refusal;
    } cases[] = {
        {"   ", RenameEnd::Refused, "Vous devez saisir un libellé non vide"},
        {"CE2 2005/2006", RenameEnd::Refused,
         "Vous devez saisir un libellé sans les caractères suivants : / ' \\ | \" ."},
        {"camp 3", RenameEnd::Refused, "Une autre campagne porte déjà ce libellé."},
        {"CAMP 2", RenameEnd::Renamed, ""},
        {" Évaluation CE2 ", RenameEnd::Renamed, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QString before = labels();
        const RenameOutcome renamed = renameCampaign(*database_, sources_, user_, 2, QString::fromUtf8(c.label));
        EXPECT_EQ(renamed.end, c.end);
        EXPECT_EQ(renamed.refusal, QString::fromUtf8(c.refusal));
        const QString after = labels();
        // After "CAMP 2" the list must read "Camp 1,CAMP 2,Camp 3"; after a refusal it must equal
        // the list read just before the call.
        EXPECT_EQ(after, c.end == RenameEnd::Renamed ? "Camp 1," + QString::fromUtf8(c.label) + ",Camp 3" : before);
    }
    store::Recordset* rows = sources_.get(SourceId::CAMPAGNE).recordset();
    ASSERT_NE(rows, nullptr);
    const Result<bool> found = rows->findFirst(QStringLiteral("LIBELLE = ?"), {QStringLiteral(" Évaluation CE2 ")});
    ASSERT_TRUE(succeeded(found));
    EXPECT_TRUE(*found) << "CAMPAGNE reads the new label, where the window selects it";
    EXPECT_TRUE(user_.shown.isEmpty()) << user_.shown.join(u'\n').toStdString();
}

TEST_F(CampaignCommandsTest, RenamingACampaignThatIsGoneIsToldAsAFailure) {
    // Campaigns 1 to 3 exist, so 9 finds no row. Unlike a refusal, whose text is returned in the
    // outcome without a message, this failure is shown to the user.
    EXPECT_EQ(renameCampaign(*database_, sources_, user_, 9, QStringLiteral("Nouvelle")).end, RenameEnd::Failed);
    EXPECT_EQ(user_.shown, QStringList{QStringLiteral("!ATTENTION|La campagne n° 9 est introuvable.")});
}

}  // namespace
}  // namespace kestrane::campaigns
