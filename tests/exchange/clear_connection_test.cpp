#include "exchange/ftp_session.h"
#include "exchange/server_encryption.h"

#include "ftp_server/test_ftp_server.h"
#include "remembered_servers.h"
#include "support/test_files.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <optional>

namespace kestrane::exchange {
namespace {

using testing::TestFtpServer;
using testing::TestFtpServerOptions;

const QString kServer = QStringLiteral("127.0.0.1");

struct ClearCase {
    const char* name;
    TestFtpServerOptions::Tls server;
    platform::FtpTls client;
    bool offeredTlsBefore;           // the user's settings remember that the server offered TLS
    std::optional<bool> answer;      // the user's answer to the question, when it is asked
    int questions;                   // over two connections, each from a session of its own
    bool works;                      // the download succeeds, both times
    const char* reason;              // ends the error message when it fails
    std::optional<bool> remembered;  // the answer the user's settings keep afterwards
};

class ClearConnectionTest : public ::testing::TestWithParam<ClearCase> {
protected:
    void SetUp() override { forgetRememberedServers(); }

    // One session of the export dialog that fetches expcamp.txt; true when it
    // came.
    bool fetch(const ClearCase& c, int& questions) {
        FtpServerAccess access;
        access.port = server_->port();
        access.tls = c.client;
        access.caFile = server_->caFile();
        access.requestLimitSeconds = 20;
        FtpSession session(FtpWindow::Form5, flags_, access);
        QObject::connect(&session, &FtpSession::erreur, [this](const QString& message) { errors_ << message; });
        session.setClearConnectionQuestion([&](const QString& server) {
            EXPECT_EQ(server, kServer);
            ++questions;
            return c.answer.value_or(false);
        });
        flags_.rep_reception = local_.path() + "/";
        session.ouvre_connexion_ftp(kServer, "circo", "secret");
        QFile::remove(flags_.rep_reception + "expcamp.txt");
        const bool fetched = session.commande_transfert("GET expcamp.txt " + flags_.rep_reception + "expcamp.txt");
        EXPECT_EQ(QFile::exists(flags_.rep_reception + "expcamp.txt"), fetched);
        return fetched;
    }

    std::unique_ptr<TestFtpServer> server_;
    FtpFlags flags_;
    QTemporaryDir local_;
    QStringList errors_;
};

// A server that refuses encryption (500 to AUTH) receives the password in
// the clear only once the user let it, asked once for that server and the
// answer kept in the user's settings; a server that offered TLS before and no
// longer does receives nothing, without a question.
TEST_P(ClearConnectionTest, PasswordGoesInTheClearOnlyAsTheUserOrTheInstallationSays) {
    const ClearCase& c = GetParam();
    TestFtpServerOptions options;
    options.tls = c.server;
    server_ = std::make_unique<TestFtpServer>(options);
    ASSERT_TRUE(server_->start()) << server_->error().toStdString();
    ASSERT_TRUE(writeFile(server_->root() + "/expcamp.txt", "descripteur"));
    if (c.offeredTlsBefore) {
        ServerEncryptionMemory(kServer, server_->port()).rememberTls();
    }

    int questions = 0;
    EXPECT_EQ(fetch(c, questions), c.works) << "first connection";
    EXPECT_EQ(fetch(c, questions), c.works) << "second connection";
    EXPECT_EQ(questions, c.questions);
    const QStringList commands = server_->commands();
    EXPECT_EQ(commands.contains("PASS secret"), c.works);
    if (!c.works) {
        EXPECT_FALSE(commands.contains("USER circo")) << "nothing of the account reached the server";
        ASSERT_EQ(errors_.size(), 2);
        for (const QString& error : errors_) {
            EXPECT_TRUE(error.startsWith("Impossible d'exécuter l'exportation de la campagne.\n"))
                << error.toStdString();
            EXPECT_TRUE(error.endsWith(QString::fromUtf8(c.reason))) << error.toStdString();
        }
    }
    const QVariant kept = rememberedForServer(server_->port(), "clear_allowed");
    EXPECT_EQ(kept.isValid() ? std::optional<bool>(kept.toBool()) : std::nullopt, c.remembered);
    EXPECT_EQ(rememberedForServer(server_->port(), "offered_tls").toBool(),
              c.offeredTlsBefore ||
                  (c.works && c.server != TestFtpServerOptions::Tls::None && c.client != platform::FtpTls::None));
}

const char* const kDeclined =
    "La connexion au serveur 127.0.0.1 n'est pas chiffrée : le mot de passe ne lui a pas été envoyé, comme vous "
    "l'avez choisi.";
const char* const kWithdrawn =
    "Le serveur 127.0.0.1 proposait jusqu'ici une connexion chiffrée et ne la propose plus : il peut s'agir d'une "
    "attaque. Le mot de passe ne lui a pas été envoyé.";

using Tls = TestFtpServerOptions::Tls;
using platform::FtpTls;

INSTANTIATE_TEST_SUITE_P(
    Answers, ClearConnectionTest,
    ::testing::Values(
        ClearCase{"YesAskedOnceAndRemembered", Tls::None, FtpTls::Try, false, true, 1, true, "", true},
        ClearCase{"NoAskedOnceAndRemembered", Tls::None, FtpTls::Try, false, false, 1, false, kDeclined, false},
        ClearCase{"InstallationWithoutTlsAsksNothing", Tls::None, FtpTls::None, false, true, 0, true, "", std::nullopt},
        ClearCase{"InstallationRequiringTlsAsksNothing", Tls::None, FtpTls::Require, false, true, 0, false,
                  "Le serveur ne propose pas de connexion chiffrée, que cette installation exige.", std::nullopt},
        ClearCase{"ServerOfferingTlsIsRememberedAsSuch", Tls::Offer, FtpTls::Try, false, true, 0, true, "",
                  std::nullopt},
        ClearCase{"ServerThatNoLongerOffersTlsIsRefused", Tls::None, FtpTls::Try, true, true, 0, false, kWithdrawn,
                  std::nullopt}),
    [](const ::testing::TestParamInfo<ClearCase>& info) { return std::string(info.param.name); });

// The update and version windows, whose message gives no cause otherwise,
// say why the server was refused.
TEST(ClearConnectionMessageTest, WindowsWithoutACauseStillSayWhy) {
    forgetRememberedServers();
    TestFtpServer server;
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    ServerEncryptionMemory(kServer, server.port()).rememberTls();
    FtpFlags flags;
    FtpServerAccess access;
    access.port = server.port();
    access.tls = platform::FtpTls::Try;
    QStringList errors;
    FtpSession session(FtpWindow::Form1, flags, access);
    QObject::connect(&session, &FtpSession::erreur, [&](const QString& message) { errors << message; });
    session.ouvre_connexion_ftp(kServer, "circo", "secret");
    EXPECT_FALSE(session.commande_liste("DIR", false));
    EXPECT_FALSE(server.commands().contains("PASS secret"));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.first(),
              "Impossible de récupérer le n° de version Internet.\n"
              "Le serveur Internet n'est pas accessible, la procédure est abandonnée !!!\n" +
                  QString::fromUtf8(kWithdrawn));
}

}  // namespace
}  // namespace kestrane::exchange
