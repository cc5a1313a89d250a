#include "exchange/version_pane.h"

#include "ftp_server/test_ftp_server.h"
#include "memory_password_store.h"
#include "support/test_files.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

namespace kestrane::exchange {
namespace {

// "Abandon" clicked while the national files come slowly: the call stops at
// once, says nothing and leaves the previous pair as it was.
TEST(VersionPaneTest, AbandonStopsADownloadAndKeepsThePreviousPair) {
    testing::TestFtpServerOptions slow;
    slow.caseInsensitive = true;
    slow.bytesPerSecond = 20000;
    testing::TestFtpServer server(slow);
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    ASSERT_TRUE(writeFile(server.root() + "/ZIV/fichiers/National/national.dbf", QByteArray(400000, 'n')));
    ASSERT_TRUE(writeFile(server.root() + "/ZIV/fichiers/National/national.dbt", QByteArray(400000, 'm')));

    QTemporaryDir work;
    QTemporaryDir exchange;
    program::ModuleVariables variables;
    variables.rep_travail = work.path() + "/";
    FtpFlags flags;
    MemoryPasswordStore passwords;
    platform::InstallationSettings installation;
    installation.exchange_folder = exchange.path();
    installation.ftp_server = "127.0.0.1";
    installation.ftp_port = server.port();
    installation.ftp_login = server.options().user;
    installation.ftp_password = server.options().password;
    installation.ftp_tls = platform::FtpTls::None;
    const QString natecol = exchange.path() + "/Natecol/";
    ASSERT_TRUE(writeFile(natecol + "national.dbf", "previous dbf"));
    ASSERT_TRUE(writeFile(natecol + "national.dbt", "previous dbt"));

    VersionPane pane(variables, flags, passwords, installation);
    // A message box, which an abandon never shows, is remembered and closed,
    // so that the test goes on to fail instead of waiting for a click.
    QStringList messages;
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&messages] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            messages << box->text();
            box->buttons().first()->click();
        }
    });
    answerer.start(20);
    QTimer::singleShot(1500, &pane, [&pane] { pane.abandonButton()->click(); });
    pane.Cherche_version_internet(1);
    // The abandon comes during the first file (or before it when the machine
    // is slow); the second is never asked for.
    EXPECT_LE(server.commands().filter(QRegularExpression("^RETR ")).size(), 1)
        << "the download went on after the abandon: " << server.commands().join(", ").toStdString();
    EXPECT_EQ(readFile(natecol + "national.dbf"), "previous dbf");
    EXPECT_EQ(readFile(natecol + "national.dbt"), "previous dbt");
    EXPECT_EQ(QDir(natecol).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"national.dbf", "national.dbt"}));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    EXPECT_FALSE(flags.connexion_ftp);
    EXPECT_EQ(pane.findChild<QLabel*>("Label4_1")->text(), "...");
    EXPECT_NE(pane.findChild<QPlainTextEdit*>("Text10")->toPlainText(), "Fichiers récupérés avec succès !");
}

}  // namespace
}  // namespace kestrane::exchange
