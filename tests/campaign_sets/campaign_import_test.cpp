#include "import/campaign_import.h"

#include "import/descriptor.h"
#include "platform/nocase_files.h"
#include "store/import_files.h"

#include "session_fixture.h"
#include "set_fixture.h"
#include "support/test_files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace kestrane::import {
namespace {

// A delivered work folder with a folder "set" to import from.
class CampaignImportTest : public testing::SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        ASSERT_TRUE(QDir(work.path()).mkpath(QStringLiteral("set")));
    }

    QString setFolder() const { return work.path() + QStringLiteral("/set/"); }

    CampaignImportOutcome importSet(const std::function<Status()>& restore, bool chooserClosed = false) {
        const FolderChoice choice{QString(), setFolder(), QString(), chooserClosed};
        return importCampaignFolder(session, user, choice, QStringLiteral("1"), QDate(2005, 12, 1), restore);
    }
};

const QString kConfirm = QStringLiteral(
    "Confirmez|Voulez-vous importer la campagne :\nCirconscription : Évry\nCampagne : Nord\nDate export : 20/11/2005");

// A campaign set merges into the campaign as one new operation, and the
// outcome tells the window to show the campaign again.
TEST_F(CampaignImportTest, MergesTheSetIntoTheCampaign) {
    ASSERT_TRUE(writeFile(setFolder() + "EXPCAMP.TXT", descriptorBytes({"Nord", " Évry ", "20/11/2005", "/travail/"})));
    const QVariantMap base{{"NO_CAMP", 7}, {"NO_OPER", 3}};
    const QList<std::pair<const char*, QVariantMap>> rows = {
        {"ecole", {{"NO_ECOLE", 1}, {"NOM_ECOLE", "Ecole 1"}}},
        {"classe", {{"NO_ECOLE", 1}, {"NOCLASSE", 1}, {"NIVEAU", "CE2"}}},
        {"eleve", {{"NOECOLE", 1}, {"NOCLASSE", 1}, {"NOELEVE", 1}, {"NOM", "Nom"}}},
        {"item", {{"NOECOLE", 1}, {"NOCLASSE", 1}, {"NOELEVE", 1}, {"TRIM", 1}}},
        {"valitem", {{"NOECOLE", 1}, {"TRIM", 1}}},
    };
    for (const auto& [table, row] : rows) {
        QVariantMap full = base;
        full.insert(row);
        ASSERT_TRUE(testing::SetFixture::writeSetTable(setFolder(), table, {full}));
    }

    EXPECT_EQ(importSet([] { return Status::failure(QStringLiteral("no restoration expected")); }),
              CampaignImportOutcome::Merged);
    EXPECT_EQ(query("SELECT LIBELLE || '/' || NB_ELEVE FROM OPERATION WHERE NO_CAMP = 1"), "Campagne : Nord/1");
    // A campaign without schools numbers the merged ones from 1 + 1.
    EXPECT_EQ(query("SELECT NO_CAMP || '/' || NO_ECOLE FROM C_ECOLE"), "1/2");
    EXPECT_TRUE(variables.campagne_modifiee);
    EXPECT_EQ(user.shown, (QStringList{kConfirm, "Message|La procédure d'importation s'est déroulée avec succès !"}));
    EXPECT_EQ(user.lines.mid(user.lines.size() - 3),
              (QStringList{"Ouverture de la Bdd", "Mise à jour de la Bdd", "Fin de la procédure !"}));
    EXPECT_EQ(user.busyDepth, 0);
    EXPECT_TRUE(importTablesOpen());
}

struct AbandonCase {
    const char* name;
    bool chooserClosed;
    QByteArray descriptor;  // expcamp.txt of the chosen folder; none when null
    bool answer;            // to the confirmation question
    QStringList lines;
    QStringList messages;
    bool replaced;  // the import files were erased, then restored from their templates
};

// Every way the import stops before merging: what the user reads, and that the
// import files are erased only once the user confirmed, and the import tables
// always open again.
TEST_F(CampaignImportTest, AbandonsWithItsMessagesAndLeavesTheTablesOpen) {
    const QByteArray descriptor = descriptorBytes({"Nord", " Évry ", "20/11/2005", "/travail/"});
    const QString abandon = QStringLiteral("Message|La procédure est abandonnées");
    const AbandonCase cases[] = {
        {"chooser closed", true, descriptor, true, {"Abandon de la procédure !!!"}, {abandon}, false},
        {"folder without descriptor",
         false,
         QByteArray(),
         true,
         {"Abandon de la procédure !!!"},
         {"Message|Le lecteur ne contient pas de données", abandon},
         false},
        {"unreadable descriptor",
         false,
         "exp_nom\r\n\r\n",
         true,
         {"Lecture de la disquette", "Abandon de la procédure !!!"},
         {abandon},
         false},
        {"answered No",
         false,
         descriptor,
         false,
         {"Lecture de la disquette", "Abandon de la procédure !!!"},
         {kConfirm, abandon},
         false},
        {"no dBase file",
         false,
         descriptor,
         true,
         {"Lecture de la disquette", "Fermeture de la Bdd", "Effacement des fichiers précédents",
          "Abandon de la procédure !!!"},
         {kConfirm, "Message|La disquette ne contient pas de données ECOLE", abandon},
         true},
    };
    for (const AbandonCase& c : cases) {
        SCOPED_TRACE(c.name);
        user = RecordingUser();
        user.answer = c.answer;
        QFile::remove(setFolder() + "EXPCAMP.TXT");
        ASSERT_TRUE(writeFile(setFolder() + "notes.txt", ""));
        if (!c.descriptor.isNull()) {
            ASSERT_TRUE(writeFile(setFolder() + "EXPCAMP.TXT", c.descriptor));
        }
        int restored = 0;
        bool erasedBeforeRestored = false;

        EXPECT_EQ(importSet(
                      [&] {
                          ++restored;
                          erasedBeforeRestored = !platform::existsNoCase(variables.rep_importe, "ECOLE.DBF");
                          return store::copie_fichiers_dbf(variables.rep_travail);
                      },
                      c.chooserClosed),
                  CampaignImportOutcome::Abandoned);
        EXPECT_EQ(user.lines, c.lines);
        EXPECT_EQ(user.shown, c.messages);
        EXPECT_EQ(user.busyDepth, 0);
        EXPECT_EQ(restored, c.replaced ? 1 : 0);
        EXPECT_EQ(erasedBeforeRestored, c.replaced);
        EXPECT_TRUE(importTablesOpen());
    }
}

// A copy that fails sends the import to its failure path; when the import
// files cannot be restored from their templates either, that is told and the
// tables stay closed instead of being opened on missing files.
TEST_F(CampaignImportTest, ImportFilesThatCannotBeRestoredLeaveTheTablesClosed) {
    ASSERT_TRUE(platform::removeNoCase(variables.rep_importe, QStringLiteral("ecole.dbf")));
    ASSERT_TRUE(QDir(variables.rep_importe).mkpath(QStringLiteral("ecole.dbf")));
    ASSERT_TRUE(writeFile(setFolder() + "EXPCAMP.TXT", descriptorBytes({"Nord", "Évry", "20/11/2005", "/travail/"})));
    ASSERT_TRUE(writeFile(setFolder() + "ecole.dbf", "school"));
    const QString unrestored = QStringLiteral("Le fichier d'importation VALITEM.dbf ne peut pas être rétabli");

    EXPECT_EQ(importSet([&] { return Status::failure(unrestored); }), CampaignImportOutcome::Failed);
    EXPECT_EQ(user.shown.mid(1), (QStringList{"Message|Le fichier : ecole.dbf de la disquette est défectueux !",
                                              "Message|La procédure est abandonnées !", "Message|" + unrestored}));
    EXPECT_EQ(user.lines.last(), unrestored);
    EXPECT_EQ(user.busyDepth, 0);
    EXPECT_FALSE(importTablesOpen());
}

}  // namespace
}  // namespace kestrane::import
