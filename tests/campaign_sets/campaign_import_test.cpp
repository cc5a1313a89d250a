#include "import/campaign_import.h"

#include "import/descriptor.h"
#include "import/import_tables.h"
#include "import/work_session.h"
#include "platform/nocase_files.h"
#include "program/user_port.h"
#include "store/import_files.h"

#include "set_fixture.h"
#include "support/query_values.h"
#include "support/succeeded.h"
#include "support/test_files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace kestrane::import {
namespace {

using store::SourceId;

// The user as the import reaches it: messages and questions recorded as
// "title|text", questions given `answer`, the report's lines, and the busy
// pointer, which must be restored as often as it was shown.
class RecordingUser : public program::UserPort {
public:
    void message(const QString& title, const QString& text) override { shown << title + u'|' + text; }
    bool question(const QString& title, const QString& text) override {
        shown << title + u'|' + text;
        return answer;
    }
    std::optional<QString> askText(const QString& title, const QString& prompt) override {
        ADD_FAILURE() << "the campaign import asks for no text: " << (title + u'|' + prompt).toStdString();
        return std::nullopt;
    }
    void setBusy(bool busy) override { busyDepth += busy ? 1 : -1; }
    void trace(const QString& line) override { lines << line; }

    QStringList shown;
    QStringList lines;
    bool answer = true;
    int busyDepth = 0;
};

// A delivered work folder whose import tables are open as the program opens
// them at start-up, a folder "set" to import from, and no window.
class CampaignImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(work.isValid());
        const QDir delivered(QStringLiteral(KESTRANE_DELIVERED_DIR));
        for (const QString& name : delivered.entryList(QDir::Files)) {
            ASSERT_TRUE(QFile::copy(delivered.filePath(name), QDir(work.path()).filePath(name)));
        }
        variables.rep_travail = work.path() + u'/';
        variables.rep_importe = variables.rep_travail + QStringLiteral("importe/");
        store::init_appli(variables.rep_travail);
        ASSERT_TRUE(succeeded(sources.open_bdd(variables.rep_travail, [this] {
            const Status linked = tables.init_liaison();
            return linked ? session.open_dbf() : linked;
        })));
        ASSERT_TRUE(importTablesOpen());
        ASSERT_TRUE(QDir(work.path()).mkpath(QStringLiteral("set")));
    }

    QString setFolder() const { return work.path() + QStringLiteral("/set/"); }
    bool importTablesOpen() { return sources.get(SourceId::ECOLE).recordset() != nullptr; }

    CampaignImportOutcome importSet(const std::function<Status()>& restore) {
        return importCampaignFolder(session, user, QStringLiteral("1"), setFolder(), QDate(2005, 12, 1), restore);
    }

    QString query(const QString& sql) {
        const Result<std::shared_ptr<store::Database>> db = sources.get(SourceId::CAMPAGNE).database();
        return db ? joinedFirstColumn((*db)->connection(), sql) : QString();
    }

    QTemporaryDir work;
    program::ModuleVariables variables;
    store::DataSources sources;
    RecordingUser user;
    ImportTables tables{sources, variables,
                        [this](const QString& title, const QString& text) { user.message(title, text); }};
    platform::InstallationSettings settings;
    WorkSession session{variables, sources, tables, settings, QString()};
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
        {"folder without descriptor",
         QByteArray(),
         true,
         {"Abandon de la procédure !!!"},
         {"Message|Le lecteur ne contient pas de données", abandon},
         false},
        {"unreadable descriptor",
         "exp_nom\r\n\r\n",
         true,
         {"Lecture de la disquette", "Abandon de la procédure !!!"},
         {abandon},
         false},
        {"answered No",
         descriptor,
         false,
         {"Lecture de la disquette", "Abandon de la procédure !!!"},
         {kConfirm, abandon},
         false},
        {"no dBase file",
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

        EXPECT_EQ(importSet([&] {
                      ++restored;
                      erasedBeforeRestored = !platform::existsNoCase(variables.rep_importe, "ECOLE.DBF");
                      return store::copie_fichiers_dbf(variables.rep_travail);
                  }),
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
