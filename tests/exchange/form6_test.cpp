#include "exchange/form6.h"

#include "dbase/dbf_table.h"
#include "exchange/server_import.h"
#include "exchange_dialog_test.h"
#include "ftp_server/test_ftp_server.h"
#include "store/export_set_layout.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace kestrane::exchange {
namespace {

// Must agree with the fixture's fixed date and with the button the tests click: 20 November 2005
// gives 20052006, and Option1_1 adds the _2.
const QString kYear = QStringLiteral("20052006_2");

// The seven files of a district set on the server, `without` left out.
void publish(const QString& root, const QString& district, const QString& without = {}) {
    const QString folder = root + "/importe/" + district + "/" + kYear + "/";
    // An ASSERT in this helper leaves only the helper, not the test that called it; the failure is
    // recorded and the test goes on with an incomplete set.
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const QString& name : store::kDistrictSetFiles) {
        if (name == without) {
            continue;
        }
        // Tables are real dBase files with one record naming the district; any other name gets a
        // short line of text, enough for a file to exist and be transferred.
        if (name.endsWith(".dbf")) {
            Result<dbase::DbfTable> table =
                dbase::DbfTable::create(folder + name, {dbase::DbfField{"NOM", 'C', 20, 0}});
            ASSERT_TRUE(table && table->appendRecord({district}));
        } else {
            QFile file(folder + name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("exp_nom\r\n");
        }
    }
}

// Makes the item `text` of `list` the current one; false when the list has
// no such item.
bool select(QListWidget* list, const QString& text) {
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    if (found.isEmpty()) {
        return false;
    }
    // The one-district button works on the list's current item, so a test selects before it clicks
    // Command4.
    list->setCurrentItem(found.first());
    return true;
}

// Keeps the server, the answering timer and the recorded results for one test. The dialogs are
// locals of the test bodies, so they are gone before the members their hooks write to.
class Form6Test : public ExchangeDialogTest {
protected:
    void SetUp() override {
        testing::TestFtpServerOptions options;
        // Names match in any case on this server, because the dialog may spell a file otherwise
        // than the set does: its report says ITEM.DBF for item.dbf.
        options.caseInsensitive = true;
        server_ = std::make_unique<testing::TestFtpServer>(options);
        ASSERT_TRUE(server_->start()) << server_->error().toStdString();
        installation_.ftp_server = "127.0.0.1";
        // Read after start(), once the server is listening.
        installation_.ftp_port = server_->port();
        installation_.ftp_tls = platform::FtpTls::None;
        variables_.rep_importe = work_.path() + "/importe/";
        // The year folder follows from this date. With the real clock the dialog would look for
        // another folder than kYear and find nothing published.
        clock_.setFixed(QDateTime(QDate(2005, 11, 20), QTime(10, 0)));
        // Every message box is answered at once and remembered.
        QObject::connect(&answerer_, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                // The text is taken before the click, since the click ends the box.
                messages_ << box->text();
                box->buttons().first()->click();
            }
        });
        // The timer also fires inside a message box's own event loop, so a click in a test returns
        // by itself once the box has been answered.
        answerer_.start(20);
    }

    // Without a mode the dialog imports into the current campaign; with mode_disque it fills the
    // exchange tree on disk. The wait is an EXPECT, so a server that was not listed is reported
    // and the dialog is still returned.
    std::unique_ptr<Form6> open(ServerImportMode mode = {}) {
        // The first hook records trace lines and the last one the sets handed over; the two
        // between do nothing here.
        Form6Hooks hooks{[this](const QString& line) { traces_ << line; }, [] {}, [] {},
                         [this](const QString& yearFolder) { handedOver_ << yearFolder; }};
        auto dialog = std::make_unique<Form6>(mode, variables_, flags_, passwords_, installation_, clock_, hooks);
        dialog->show();
        auto* Command4 = dialog->findChild<QPushButton*>("Command4");
        EXPECT_TRUE(waitUntil([&] { return Command4->isEnabled(); })) << "the server was listed";
        return dialog;
    }

    std::unique_ptr<testing::TestFtpServer> server_;
    QTimer answerer_;
    QStringList messages_;
    QStringList traces_;
    QStringList handedOver_;  // the year folders of the district sets handed over to be merged
};

TEST_F(Form6Test, EveryDistrictToDiskWithItsReportAndOneDistrictAfterAnother) {
    publish(server_->root(), "published");
    // Six of the seven files, which the report has to tell as ITEM.DBF absent.
    publish(server_->root(), "noitem", "item.dbf");
    // Only trimester 1 exists for this district, so asking for trimester 2 must report it as not
    // published.
    ASSERT_TRUE(QDir().mkpath(server_->root() + "/importe/unpublished/20052006_1"));
    ASSERT_TRUE(QDir().mkpath(server_->root() + "/importe/National/20052006"));
    const std::unique_ptr<Form6> dialog = open({.mode_disque = true});
    EXPECT_EQ(dialog->windowTitle(), "Import depuis Internet sur disque Dur");
    auto* List1 = dialog->findChild<QListWidget*>("List1");
    auto* List2 = dialog->findChild<QListWidget*>("List2");
    // Four folders stand on the server, but National is not offered as a district.
    ASSERT_EQ(List1->count(), 3);
    EXPECT_TRUE(dialog->findChild<QCheckBox*>("Check1")->isChecked());

    // No trimester is chosen yet, so the click must end in one message and count as abandoned.
    dialog->findChild<QPushButton*>("Command1")->click();
    EXPECT_EQ(messages_, QStringList({"Vous devez sélectionner le trimestre d'exportation !"}));
    EXPECT_TRUE(dialog->abandon_dialogue());

    messages_.clear();
    dialog->findChild<QRadioButton*>("Option1_1")->click();
    dialog->findChild<QPushButton*>("Command1")->click();
    EXPECT_EQ(messages_, QStringList({"La procédure d'importation s'est déroulée avec succès !"}));
    EXPECT_FALSE(dialog->abandon_dialogue());
    EXPECT_TRUE(dialog->import_tous());
    EXPECT_EQ(dialog->annee_trimestre(), kYear);
    EXPECT_TRUE(variables_.annee_trimestre.isEmpty()) << "the caller keeps the year folder";
    EXPECT_EQ(traces_, QStringList({"Fin de la procédure !"}));
    QStringList lines;
    // Row 0 is the heading, checked apart below. The other lines are sorted so that the order in
    // which the districts were visited does not matter.
    for (int row = 1; row < List2->count(); ++row) {
        lines << List2->item(row)->text();
    }
    lines.sort();
    EXPECT_EQ(lines, QStringList({"   : noitem-->ITEM.DBF absent", "   : unpublished-->20052006_2 Non publié",
                                  "Ok : published-->20052006_2publié"}));
    EXPECT_TRUE(List2->item(0)->text().startsWith("Le "));
    EXPECT_EQ(QDir(installation_.exchange_folder + "/ResuKRP/published/" + kYear).entryList(QDir::Files).size(), 7);

    // One district into the exchange tree, then one that has not published:
    // the failure leaves the dialog's outcome abandoned.
    messages_.clear();
    ASSERT_TRUE(select(List1, "published"));
    dialog->findChild<QPushButton*>("Command4")->click();
    EXPECT_TRUE(messages_.isEmpty());
    EXPECT_FALSE(dialog->abandon_dialogue());
    EXPECT_FALSE(dialog->import_tous());
    EXPECT_TRUE(handedOver_.isEmpty()) << "a set in the exchange tree is not merged";
    ASSERT_TRUE(select(List1, "unpublished"));
    dialog->findChild<QPushButton*>("Command4")->click();
    EXPECT_EQ(messages_, QStringList({"Il n'y à pas de donnée pour le trimestre de l'année que vous avez "
                                      "sélectionné.\nL'importation est impossible !"}));
    EXPECT_TRUE(dialog->abandon_dialogue());
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(Form6Test, AFolderThatCannotReceiveTheSetIsToldInFrenchWithTheSystemsWordsApart) {
    publish(server_->root(), "published");
    const QString destination = installation_.exchange_folder + "/ResuKRP/published/" + kYear;
    ASSERT_TRUE(QDir().mkpath(installation_.exchange_folder + "/ResuKRP/published"));
    // A plain file takes the very name the year folder needs, so creating that folder must fail
    // whatever the rights of the user running the test.
    QFile blocking(destination);
    ASSERT_TRUE(blocking.open(QIODevice::WriteOnly));
    blocking.close();
    const std::unique_ptr<Form6> dialog = open({.mode_disque = true});
    dialog->findChild<QRadioButton*>("Option1_1")->click();
    auto* List1 = dialog->findChild<QListWidget*>("List1");
    ASSERT_TRUE(select(List1, "published"));
    dialog->findChild<QPushButton*>("Command4")->click();
    ASSERT_EQ(messages_.size(), 1);
    const QStringList lines = messages_.first().split(u'\n');
    ASSERT_EQ(lines.size(), 4) << messages_.first().toStdString();
    EXPECT_EQ(lines[0], "Le dossier " + destination +
                            "/ ne peut pas recevoir les fichiers du serveur : le dossier où ils sont reçus n'a pas pu "
                            "y être créé.");
    EXPECT_EQ(lines[1],
              "Vérifiez que ce dossier existe, que vous avez le droit d'y écrire et que le disque n'est pas "
              "plein, puis recommencez l'importation.");
    // The label is 19 characters long with its final blank, so a longer line proves that the
    // system's own words follow; the words themselves are not compared.
    EXPECT_TRUE(lines[2].startsWith("Détail technique : ") && lines[2].size() > 19) << lines[2].toStdString();
    EXPECT_EQ(lines[3], "L'importation est impossible !");
    EXPECT_TRUE(dialog->abandon_dialogue());
    // The file in the way is still there: the import neither deleted nor replaced it.
    EXPECT_TRUE(QFileInfo(destination).isFile());
}

// A district's set downloaded into the import folder is handed over with its
// year folder while the dialog stays open; the dialog answers that year folder
// and leaves the program's state to its caller.
TEST_F(Form6Test, OneDistrictIntoTheImportFolderIsHandedOverWithItsYearFolder) {
    publish(server_->root(), "published");
    const std::unique_ptr<Form6> dialog = open();
    ASSERT_TRUE(select(dialog->findChild<QListWidget*>("List1"), "published"));
    dialog->findChild<QRadioButton*>("Option1_1")->click();
    dialog->findChild<QPushButton*>("Command4")->click();
    EXPECT_TRUE(messages_.isEmpty());
    EXPECT_EQ(handedOver_, QStringList{kYear});
    EXPECT_FALSE(dialog->abandon_dialogue());
    EXPECT_FALSE(dialog->import_tous());
    EXPECT_EQ(dialog->annee_trimestre(), kYear);
    EXPECT_TRUE(variables_.annee_trimestre.isEmpty());
    // In campaign mode the files go straight into the import folder, without the district and year
    // levels used in the exchange tree.
    EXPECT_TRUE(QFileInfo::exists(variables_.rep_importe + "krp.dbf"));
    EXPECT_TRUE(dialog->isVisible());
}

// The outcome counts as abandoned until a download succeeds, so closing at once needs no message,
// and it must also release the connection made for the listing.
TEST_F(Form6Test, ClosingWithoutADownloadLeavesTheImportAbandoned) {
    ASSERT_TRUE(QDir().mkpath(server_->root() + "/importe/circ1"));
    const std::unique_ptr<Form6> dialog = open();
    EXPECT_EQ(dialog->windowTitle(), "Import depuis Internet dans campagne en cours");
    dialog->close();
    EXPECT_TRUE(dialog->abandon_dialogue());
    EXPECT_TRUE(dialog->annee_trimestre().isEmpty());
    EXPECT_FALSE(flags_.connexion_ftp);
}

}  // namespace
}  // namespace kestrane::exchange
