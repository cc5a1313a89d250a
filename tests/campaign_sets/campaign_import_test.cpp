#include "import/campaign_import.h"

#include "import/descriptor.h"
#include "program/main_window_procedures.h"

#include "support/test_files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace kestrane::import {
namespace {

// The dialog calls, recorded as "title|text"; questions get `answer`, and the
// busy pointer must be restored as often as it was shown.
class RecordingDialogs : public program::Dialogs {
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

    QStringList shown;
    bool answer = true;
    int busyDepth = 0;
};

// The main window as the import sees it, recording what it is asked to do.
class RecordingMain : public program::MainWindowProcedures {
public:
    program::ModuleVariables& variables() override { return variables_; }
    store::DataSources& dataSources() override { return sources_; }
    program::Dialogs& dialogs() override { return recorded; }
    void maj_resu(const QString&) override {}
    void majListView() override {}
    void MajListOper() override {}
    QString selectedCampaignNumber() const override { return QStringLiteral("1"); }
    QString selectedCampaignDate() const override { return QString(); }
    QString selectedCampaignLabel() const override { return QStringLiteral("Est"); }
    void trace(const QString& chaine) override { lines << chaine; }
    void close_dbf() override { ++closed; }
    Status open_dbf() override {
        ++opened;
        return Status::success();
    }
    Status init_liaison() override { return Status::success(); }

    RecordingDialogs recorded;
    QStringList lines;
    int closed = 0;
    int opened = 0;

private:
    program::ModuleVariables variables_;
    store::DataSources sources_;
};

struct AbandonCase {
    const char* name;
    QByteArray descriptor;  // expcamp.txt of the chosen folder; none when null
    bool answer;            // to the confirmation question
    QStringList lines;
    QStringList messages;
    int closed;  // close_dbf and open_dbf calls, and template restorations
};

// Every way the import stops before merging: what the user reads, and that the
// import tables are closed only once the user confirmed, and always reopened.
TEST(CampaignImport, AbandonsWithItsMessagesAndLeavesTheTablesOpen) {
    const QByteArray descriptor = descriptorBytes({"Nord", " Évry ", "20/11/2005", "/travail/"});
    const QString abandon = QStringLiteral("Message|La procédure est abandonnées");
    const AbandonCase cases[] = {
        {"folder without descriptor",
         QByteArray(),
         true,
         {"Abandon de la procédure !!!"},
         {"Message|Le lecteur ne contient pas de données", abandon},
         0},
        {"unreadable descriptor",
         "exp_nom\r\n\r\n",
         true,
         {"Lecture de la disquette", "Abandon de la procédure !!!"},
         {abandon},
         0},
        {"answered No",
         descriptor,
         false,
         {"Lecture de la disquette", "Abandon de la procédure !!!"},
         {"Confirmez|Voulez-vous importer la campagne :\nCirconscription : Évry\nCampagne : Nord\nDate export : "
          "20/11/2005",
          abandon},
         0},
        {"no dBase file",
         descriptor,
         true,
         {"Lecture de la disquette", "Fermeture de la Bdd", "Effacement des fichiers précédents",
          "Abandon de la procédure !!!"},
         {"Confirmez|Voulez-vous importer la campagne :\nCirconscription : Évry\nCampagne : Nord\nDate export : "
          "20/11/2005",
          "Message|La disquette ne contient pas de données ECOLE", abandon},
         1},
    };
    for (const AbandonCase& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir work;
        QDir(work.path()).mkpath("importe");
        QDir(work.path()).mkpath("set");
        ASSERT_TRUE(writeFile(work.path() + "/importe/ECOLE.DBF", "old"));
        ASSERT_TRUE(writeFile(work.path() + "/set/notes.txt", ""));
        if (!c.descriptor.isNull()) {
            ASSERT_TRUE(writeFile(work.path() + "/set/EXPCAMP.TXT", c.descriptor));
        }
        RecordingMain main;
        main.variables().rep_importe = work.path() + "/importe/";
        main.recorded.answer = c.answer;
        int restored = 0;

        EXPECT_EQ(importCampaignFolder(main, work.path() + "/set", QDate(2005, 12, 1),
                                       [&] {
                                           ++restored;
                                           return Status::success();
                                       }),
                  CampaignImportOutcome::Abandoned);
        EXPECT_EQ(main.lines, c.lines);
        EXPECT_EQ(main.recorded.shown, c.messages);
        EXPECT_EQ(main.recorded.busyDepth, 0);
        EXPECT_EQ(main.closed, c.closed);
        EXPECT_EQ(main.opened, c.closed);
        EXPECT_EQ(restored, c.closed);
        EXPECT_EQ(QFile::exists(work.path() + "/importe/ECOLE.DBF"), c.closed == 0);
    }
}

// A copy that fails sends the import to its failure path; when the import
// files cannot be restored from their templates either, that is told and the
// tables stay closed instead of being opened on missing files.
TEST(CampaignImport, ImportFilesThatCannotBeRestoredLeaveTheTablesClosed) {
    QTemporaryDir work;
    QDir(work.path()).mkpath("importe/ecole.dbf");
    QDir(work.path()).mkpath("set");
    ASSERT_TRUE(
        writeFile(work.path() + "/set/EXPCAMP.TXT", descriptorBytes({"Nord", "Évry", "20/11/2005", "/travail/"})));
    ASSERT_TRUE(writeFile(work.path() + "/set/ecole.dbf", "school"));
    RecordingMain main;
    main.variables().rep_importe = work.path() + "/importe/";
    const QString unrestored = QStringLiteral("Le fichier d'importation VALITEM.dbf ne peut pas être rétabli");

    EXPECT_EQ(importCampaignFolder(main, work.path() + "/set", QDate(2005, 12, 1),
                                   [&] { return Status::failure(unrestored); }),
              CampaignImportOutcome::Failed);
    EXPECT_EQ(main.recorded.shown.mid(1),
              (QStringList{"Message|Le fichier : ecole.dbf de la disquette est défectueux !",
                           "Message|La procédure est abandonnées !", "Message|" + unrestored}));
    EXPECT_EQ(main.lines.last(), unrestored);
    EXPECT_EQ(main.recorded.busyDepth, 0);
    EXPECT_EQ(main.opened, 0);
}

}  // namespace
}  // namespace kestrane::import
