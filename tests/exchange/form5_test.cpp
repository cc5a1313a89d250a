#include "exchange/form5.h"

#include "exchange/settings_file.h"
#include "exchange_dialog_test.h"
#include "ftp_server/test_ftp_server.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimer>

#include <functional>
#include <memory>

namespace kestrane::exchange {
namespace {

const QString kInternetProblem = QStringLiteral(
    "Impossible d'exécuter l'exportation de la campagne.\nUn problème avec internet est survenu, la procédure est "
    "abandonnée !!!\n");
const QString kOverwrite = QStringLiteral("Le répertoire existe déjà. Voulez-vous écraser les données ?");

// The server export dialog in campaign mode, its identifier given as circ12
// when it asks, trimester 2 chosen. Every question is answered Yes (the
// overwrite question as `overwrite_` says) and every message is remembered
// with its title; `during_` is tried at each answer check, every 20 ms, the
// waits of an export included, until it returns true.
class Form5Test : public ExchangeDialogTest {
protected:
    void SetUp() override {
        installation_.ftp_server = "127.0.0.1";
        installation_.ftp_tls = platform::FtpTls::None;
        QObject::connect(&answerer_, &QTimer::timeout, [this] {
            if (during_ && during_()) {
                during_ = nullptr;
            }
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* input = qobject_cast<QInputDialog*>(modal)) {
                input->setTextValue("circ12");
                input->accept();
            } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                messages_ << box->windowTitle() + " | " + box->text();
                QAbstractButton* yes = box->button(QMessageBox::Yes);
                QAbstractButton* no = box->button(QMessageBox::No);
                (yes ? (box->text() == kOverwrite && !overwrite_ ? no : yes) : box->buttons().first())->click();
            }
        });
        answerer_.start(20);
    }

    // The dialog on the server listening at `port`, shown and ready to export.
    std::unique_ptr<Form5> open(int port) {
        installation_.ftp_port = port;
        auto dialog = std::make_unique<Form5>(variables_, false, flags_, passwords_, installation_, QDate(2005, 11, 20),
                                              [](const QString& folder, const QString&) {
                                                  QFile table(folder + "/ecole.dbf");
                                                  QFile descriptor(folder + "/expcamp.txt");
                                                  const bool written = table.open(QIODevice::WriteOnly) &&
                                                                       table.write(QByteArray(1000, 'e')) == 1000 &&
                                                                       descriptor.open(QIODevice::WriteOnly) &&
                                                                       descriptor.write("exp_nom\r\n") == 9;
                                                  return written ? Status::success() : Status::failure("écriture");
                                              });
        dialog->show();
        auto* Text1 = dialog->findChild<QLineEdit*>("Text1");
        EXPECT_TRUE(waitUntil([&] { return Text1->text() == "circ12"; })) << "the identifier was given";
        dialog->findChild<QRadioButton*>("Option1_1")->click();
        return dialog;
    }

    // Clicks "Exporter"; the click returns once the export has ended.
    void exporter(Form5& dialog) { dialog.findChild<QPushButton*>("VideoSoftElastic1")->click(); }

    // The files the server received, in order.
    static std::string sent(const testing::TestFtpServer& server) {
        return server.commands().filter(QRegularExpression("^STOR ")).join(", ").toStdString();
    }

    // What every way out of an export leaves: no connection and the default
    // pointer.
    void expectNothingHeld() const {
        EXPECT_FALSE(flags_.connexion_ftp);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the busy pointer stays";
    }

    QTimer answerer_;
    QStringList messages_;
    bool overwrite_ = true;
    std::function<bool()> during_;
};

// A login the server refuses and a port where no server listens: the dialog
// tells why in French with the error's number, sends nothing and closes.
TEST_F(Form5Test, AConnectionThatFailsIsToldAndClosesTheDialog) {
    testing::TestFtpServer server;
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    int closedPort = 0;
    {
        testing::TestFtpServer ended;
        ASSERT_TRUE(ended.start()) << ended.error().toStdString();
        closedPort = ended.port();
    }
    const struct {
        const char* name;
        int port;
        QString password;
        QString cause;
    } cases[] = {
        {"refused login", server.port(), "faux", "67:Le code d'accès ou le mot de passe est refusé par le serveur."},
        {"closed port", closedPort, "secret", "7:Le serveur ne répond pas à l'adresse indiquée."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages_.clear();
        installation_.ftp_password = c.password;
        QFile::remove(SettingsFile::pathIn(variables_.rep_travail));
        const std::unique_ptr<Form5> dialog = open(c.port);
        exporter(*dialog);
        EXPECT_EQ(messages_.filter("ATTENTION | ").join('\n').toStdString(),
                  ("ATTENTION | " + kInternetProblem + c.cause).toStdString());
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(flags_.phase_transfert, 0);
        expectNothingHeld();
    }
    EXPECT_TRUE(server.commands().contains("PASS faux"));
    EXPECT_EQ(sent(server), "");
}

// "Abandon du transfert" while a file trickles to the server: the export
// stops there without a word, nothing more is sent and the dialog stays open
// for another try.
TEST_F(Form5Test, AbandonDuringAnUploadSendsNothingMore) {
    testing::TestFtpServerOptions options;
    options.bytesPerSecond = 200;
    testing::TestFtpServer server(options);
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    const std::unique_ptr<Form5> dialog = open(server.port());
    auto* Command4 = dialog->findChild<QPushButton*>("Command4");
    EXPECT_FALSE(Command4->isEnabled()) << "no connection to abandon yet";
    during_ = [&] {
        if (sent(server).empty()) {
            return false;
        }
        Command4->click();
        return true;
    };
    exporter(*dialog);
    EXPECT_EQ(during_, nullptr) << "the upload was abandoned";
    EXPECT_TRUE(messages_.filter("ATTENTION | ").isEmpty()) << messages_.join('\n').toStdString();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(Command4->isEnabled());
    EXPECT_TRUE(dialog->findChild<QPushButton*>("VideoSoftElastic1")->isEnabled());
    expectNothingHeld();
    ASSERT_TRUE(server.waitForLine("<disconnected>"));
    EXPECT_EQ(sent(server), "STOR ecole.dbf.envoi");
    EXPECT_FALSE(QFile::exists(server.root() + "/importe/circ12/20052006_2/expcamp.txt"));
}

// Closing the dialog while the server says nothing: the export stops, no
// message shows and the connection is let go.
TEST_F(Form5Test, ClosingWhileTheServerIsSilentEndsTheExport) {
    testing::TestFtpServerOptions options;
    options.mute = true;
    testing::TestFtpServer server(options);
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    const std::unique_ptr<Form5> dialog = open(server.port());
    auto* Label5 = dialog->findChild<QLabel*>("Label5");
    during_ = [&] {
        if (Label5->text() != "Recherche du site" || !flags_.connexion_ftp) {
            return false;
        }
        dialog->close();
        return true;
    };
    exporter(*dialog);
    EXPECT_EQ(during_, nullptr) << "the dialog was closed during the export";
    EXPECT_TRUE(messages_.filter("ATTENTION | ").isEmpty()) << messages_.join('\n').toStdString();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(flags_.phase_transfert, 0);
    expectNothingHeld();
}

// After No to the overwrite question the connection stays open until
// "Abandon du transfert", which ends it; a new export then opens a new one
// and replaces the set, and the report box ends with the export's end.
TEST_F(Form5Test, AbandonAfterADeclinedOverwriteEndsTheConnectionLeftOpen) {
    testing::TestFtpServerOptions options;
    options.caseInsensitive = true;
    testing::TestFtpServer server(options);
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    ASSERT_TRUE(QDir().mkpath(server.root() + "/importe/circ12/20052006_2"));
    const std::unique_ptr<Form5> dialog = open(server.port());
    auto* Command4 = dialog->findChild<QPushButton*>("Command4");
    overwrite_ = false;
    exporter(*dialog);
    EXPECT_TRUE(messages_.contains("Confirmation | La copie est abandonnée !")) << messages_.join('\n').toStdString();
    EXPECT_TRUE(flags_.connexion_ftp);
    EXPECT_TRUE(Command4->isEnabled());
    EXPECT_FALSE(server.commands().contains("QUIT"));

    Command4->click();
    EXPECT_FALSE(Command4->isEnabled());
    expectNothingHeld();
    ASSERT_TRUE(server.waitForLine("<disconnected>"));
    EXPECT_TRUE(server.commands().contains("QUIT"));
    EXPECT_EQ(sent(server), "");

    overwrite_ = true;
    messages_.clear();
    exporter(*dialog);
    EXPECT_TRUE(messages_.contains("ATTENTION | L'exportation s'est déroulée avec succès !"))
        << messages_.join('\n').toStdString();
    EXPECT_EQ(sent(server), "STOR ecole.dbf.envoi, STOR expcamp.txt.envoi");
    EXPECT_EQ(server.storedFiles(), (QStringList{"ecole.dbf", "expcamp.txt"}));
    EXPECT_EQ(dialog->findChild<QLabel*>("Label5")->text(), "L'exportation s'est déroulée avec succès !");
    EXPECT_FALSE(dialog->isVisible());
    expectNothingHeld();
}

}  // namespace
}  // namespace kestrane::exchange
