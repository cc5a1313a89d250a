#include "import/campaign_folder_export.h"

#include "import/descriptor.h"

#include "session_fixture.h"
#include "support/test_files.h"

#include <gtest/gtest.h>

#include <QDir>

namespace kestrane::import {
namespace {

const QString kPrompt = QStringLiteral("?Identification de l'expéditeur|Donnez le nom de votre circonscription !");
const QString kAbandonLine = QStringLiteral("Abandon de la procédure !!!");
const QString kAbandon = QStringLiteral("Message|La procédure est abandonnées");

using CampaignFolderExport = testing::SessionFixture;

struct ExportCase {
    const char* name;
    FolderChoice choice;  // the chooser's answer; its folder under the work folder
    bool insertDiskette;  // the answer to the diskette question
    QStringList texts;    // the district names typed, a cancel after them
    CampaignFolderExportOutcome outcome;
    QStringList shown;
    QStringList lines;
    QString district;  // the name expcamp.txt holds; null when nothing is written
};

// Every ending of the export to a folder, run without a window: what the
// user is asked and told, what the report says, and what the folder holds.
TEST_F(CampaignFolderExport, EndsAsTheUserAnswers) {
    const QString diskette = QStringLiteral("Importation|Insérez une disquette vierge et formatée dans le lecteur A:");
    const QString done = QStringLiteral("Message|La procédure s'est déroulée avec succès !");
    const QString written = QStringLiteral("Fin de la procédure exportation campagne!");
    const ExportCase cases[] = {
        {"chooser closed",
         {"", "export", "", true},
         true,
         {"Évry"},
         CampaignFolderExportOutcome::Abandoned,
         {kAbandon},
         {kAbandonLine},
         QString()},
        {"no diskette",
         {"A:", "export", "", false},
         false,
         {"Évry"},
         CampaignFolderExportOutcome::Abandoned,
         {diskette, kAbandon},
         {kAbandonLine},
         QString()},
        {"name cancelled",
         {"", "export", "", false},
         true,
         {},
         CampaignFolderExportOutcome::Abandoned,
         {kPrompt, kAbandon},
         {kAbandonLine},
         QString()},
        {"blank name, then a name kept as typed",
         {"A:", "export", "", false},
         true,
         {"   ", " Évry "},
         CampaignFolderExportOutcome::Exported,
         {diskette, kPrompt, "Message|Vous devez saisir le nom de votre circonscription !", kPrompt, done},
         {written},
         " Évry "},
    };
    for (const ExportCase& c : cases) {
        SCOPED_TRACE(c.name);
        user = RecordingUser();
        user.answer = c.insertDiskette;
        user.texts = c.texts;
        const QString target = folder() + c.name;
        ASSERT_TRUE(QDir().mkpath(target));
        FolderChoice choice = c.choice;
        choice.rep_choisi = target;

        EXPECT_EQ(exporte_campagne_disquette(session, user, choice, "1", "Nord", QDate(2005, 11, 20)), c.outcome);
        EXPECT_EQ(user.shown, c.shown);
        EXPECT_EQ(user.lines, c.lines);
        EXPECT_EQ(user.busyDepth, 0);
        if (c.district.isNull()) {
            EXPECT_TRUE(QDir(target).isEmpty());
        } else {
            EXPECT_EQ(readFile(target + "/expcamp.txt"), descriptorBytes({"Nord", c.district, "20/11/2005", folder()}));
            EXPECT_EQ(QDir(target).entryList({"*.dbf"}, QDir::Files, QDir::Name),
                      (QStringList{"classe.dbf", "ecole.dbf", "eleve.dbf", "item.dbf", "valitem.dbf"}));
        }
    }
}

// An export that cannot be written is told as a failure with its reason.
TEST_F(CampaignFolderExport, FailureIsToldWithItsReason) {
    user.texts = {"Évry"};
    const FolderChoice choice{"", folder() + "absent", "", false};

    EXPECT_EQ(exporte_campagne_disquette(session, user, choice, "1", "Nord", QDate(2005, 11, 20)),
              CampaignFolderExportOutcome::Failed);
    ASSERT_EQ(user.shown.size(), 2);
    EXPECT_TRUE(user.shown[1].startsWith("!Message|L'exportation de la campagne a échoué :\n"));
    EXPECT_GT(user.shown[1].size(), QStringLiteral("!Message|L'exportation de la campagne a échoué :\n").size());
    EXPECT_EQ(user.lines, QStringList{kAbandonLine});
    EXPECT_EQ(user.busyDepth, 0);
    EXPECT_FALSE(QDir(folder() + "absent").exists());
}

}  // namespace
}  // namespace kestrane::import
