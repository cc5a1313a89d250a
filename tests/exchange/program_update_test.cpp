#include "exchange/program_update.h"

#include "ftp_server/test_ftp_server.h"
#include "support/test_files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace kestrane::exchange {
namespace {

using testing::TestFtpServer;
using testing::TestFtpServerOptions;

class ProgramUpdateTest : public ::testing::Test {
protected:
    std::unique_ptr<FtpSession> open(int port, const QString& user = "circo") {
        FtpServerAccess access;
        access.port = port;
        access.tls = platform::FtpTls::None;
        access.requestLimitSeconds = 20;
        auto session = std::make_unique<FtpSession>(FtpWindow::Form9, flags_, access);
        QObject::connect(session.get(), &FtpSession::erreur, [this](const QString& message) { errors_ << message; });
        session->ouvre_connexion_ftp("127.0.0.1", user, "secret");
        return session;
    }

    UpdateSteps steps() {
        return {[this] { ++connected_; }, [this](const QString& line) { status_ << line; }};
    }

    QString local() const { return local_.path() + "/MAJ/"; }

    FtpFlags flags_;
    QTemporaryDir local_;
    QStringList errors_;
    QStringList status_;
    int connected_ = 0;
};

TEST_F(ProgramUpdateTest, UnreachableServerEndsWithTheDialogsMessage) {
    ASSERT_TRUE(QDir().mkpath(local()));
    const auto session = open(1);  // a privileged port nothing of the tests listens on
    const UpdateCheckOutcome outcome = chercheVersionOfferte(*session, flags_, local(), steps());
    EXPECT_EQ(outcome.end, UpdateEnd::Stopped);
    EXPECT_EQ(connected_, 0);
    ASSERT_EQ(errors_.size(), 1);
    EXPECT_EQ(errors_.first(),
              "Impossible d'exécuter la mise à jour du Kestrane.\n"
              "Un problème avec internet est survenu, la procédure est abandonnée !!!");
    EXPECT_TRUE(session->texte_liste().startsWith("Une erreur est survenue. Code : "));
}

TEST_F(ProgramUpdateTest, VersionFileThatIsNoTextIsRefused) {
    TestFtpServerOptions options;
    options.caseInsensitive = true;
    TestFtpServer server(options);
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(writeFile(server.root() + "/MAJ/version.txt", QByteArray("1.2\0", 4)));
    ASSERT_TRUE(QDir().mkpath(local()));
    const auto session = open(server.port());
    const UpdateCheckOutcome outcome = chercheVersionOfferte(*session, flags_, local(), steps());
    EXPECT_EQ(outcome.end, UpdateEnd::VersionRefused);
    EXPECT_FALSE(outcome.offered.has_value());
    EXPECT_TRUE(outcome.detail.contains("n'est pas un fichier texte"));
    EXPECT_EQ(connected_, 1);
    EXPECT_EQ(status_, QStringList({"Récupération du N° de version..."}));
}

TEST_F(ProgramUpdateTest, ArchiveDroppedMidFileLeavesThePreviousOne) {
    TestFtpServerOptions dropping;
    dropping.caseInsensitive = true;
    dropping.dropAfterBytes = 100000;
    TestFtpServer server(dropping);
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(writeFile(server.root() + "/MAJ/version.txt", "9.0"));
    ASSERT_TRUE(writeFile(server.root() + "/MAJ/MAJ.ZIP", QByteArray(400000, 'z')));
    ASSERT_TRUE(writeFile(local() + "MAJ.ZIP", "previous archive"));
    const auto session = open(server.port());
    const UpdateCheckOutcome outcome = chercheVersionOfferte(*session, flags_, local(), steps());
    ASSERT_EQ(outcome.end, UpdateEnd::Done);
    EXPECT_EQ(outcome.offered->text(), "9.0");
    EXPECT_EQ(recupereMiseAJour(*session, flags_, local(), steps()), UpdateEnd::Stopped);
    EXPECT_EQ(readFile(local() + "MAJ.ZIP"), "previous archive");
    EXPECT_EQ(QDir(local()).entryList(QDir::Files | QDir::Hidden), QStringList({"MAJ.ZIP", "version.txt"}));
}

TEST_F(ProgramUpdateTest, ArchiveFetchedAfterTheServerClosedTheIdleConnection) {
    TestFtpServerOptions idle;
    idle.caseInsensitive = true;
    idle.idleTimeoutSeconds = 1;
    TestFtpServer server(idle);
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(writeFile(server.root() + "/MAJ/version.txt", "9.0"));
    ASSERT_TRUE(writeFile(server.root() + "/MAJ/MAJ.ZIP", "archive"));
    ASSERT_TRUE(QDir().mkpath(local()));
    const auto session = open(server.port());
    ASSERT_EQ(chercheVersionOfferte(*session, flags_, local(), steps()).end, UpdateEnd::Done);
    ASSERT_TRUE(server.waitForLine("<idle timeout>"));
    EXPECT_EQ(recupereMiseAJour(*session, flags_, local(), steps()), UpdateEnd::Done);
    EXPECT_EQ(readFile(local() + "MAJ.ZIP"), "archive");
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
}

}  // namespace
}  // namespace kestrane::exchange
