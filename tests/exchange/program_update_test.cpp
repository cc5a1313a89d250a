/*
 * Runs the two steps of a program update, the version check and then the archive's download,
 * against a local FTP server. A test fills the server's MAJ folder, opens a session and passes it
 * to both steps with the same flags_, while the fixture gathers error messages, status lines and
 * the count of connections. The checks bear on how each step ends and on the local files: a failed
 * or refused download must leave the previous file in place with nothing beside it.
 */
#include "exchange/program_update.h"

#include "ftp_server/test_ftp_server.h"
#include "support/test_files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace kestrane::exchange {
namespace {

using testing::TestFtpServer;
using testing::TestFtpServerOptions;

// The smallest zip archive: an end of central directory record and no entry.
const QByteArray kEmptyZip = QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0');

// Puts version 9.0 and `archive` in the server's update folder MAJ; false when
// a file cannot be written.
bool offerUpdate(const TestFtpServer& server, const QByteArray& archive) {
    // The archive is not written when the version file could not be, so a true result means that
    // both are there.
    return writeFile(server.root() + "/MAJ/version.txt", "9.0") && writeFile(server.root() + "/MAJ/MAJ.ZIP", archive);
}

class ProgramUpdateTest : public ::testing::Test {
protected:
    std::unique_ptr<FtpSession> open(int port, const QString& user = "circo") {
        FtpServerAccess access;
        access.port = port;
        access.tls = platform::FtpTls::None;
        access.requestLimitSeconds = 20;
        auto session = std::make_unique<FtpSession>(FtpWindow::Form9, flags_, access);
        // Connected before the connection is opened, so that an error raised while connecting is
        // gathered too. The lambda holds the fixture, which outlives the sessions since they are
        // local to the test bodies.
        QObject::connect(session.get(), &FtpSession::erreur, [this](const QString& message) { errors_ << message; });
        session->ouvre_connexion_ftp("127.0.0.1", user, "secret");
        return session;
    }

    // Each call gives new callbacks on the same fields, so counts and lines add up over the steps
    // of a test.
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
    // The connected callback must not run when no connection was made; the failure arrives through
    // the erreur signal, and once only.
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
    // Four bytes, the last a byte 0: enough for the file not to count as text, although "1.2"
    // alone would be a version.
    ASSERT_TRUE(writeFile(server.root() + "/MAJ/version.txt", QByteArray("1.2\0", 4)));
    ASSERT_TRUE(QDir().mkpath(local()));
    const auto session = open(server.port());
    const UpdateCheckOutcome outcome = chercheVersionOfferte(*session, flags_, local(), steps());
    EXPECT_EQ(outcome.end, UpdateEnd::VersionRefused);
    EXPECT_FALSE(outcome.offered.has_value());
    EXPECT_TRUE(outcome.detail.contains("n'est pas un fichier texte"));
    // The connection itself succeeded; the refusal comes from the content of the file received.
    EXPECT_EQ(connected_, 1);
    EXPECT_EQ(status_, QStringList({"Récupération du N° de version..."}));
}

TEST_F(ProgramUpdateTest, ArchiveDroppedMidFileLeavesThePreviousOne) {
    TestFtpServerOptions dropping;
    dropping.caseInsensitive = true;
    // The 3 bytes of version.txt pass under this limit, so the check ends well, while the 400000
    // bytes of the archive cannot.
    dropping.dropAfterBytes = 100000;
    TestFtpServer server(dropping);
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(offerUpdate(server, QByteArray(400000, 'z')));
    ASSERT_TRUE(writeFile(local() + "MAJ.ZIP", "previous archive"));
    const auto session = open(server.port());
    const UpdateCheckOutcome outcome = chercheVersionOfferte(*session, flags_, local(), steps());
    ASSERT_EQ(outcome.end, UpdateEnd::Done);
    EXPECT_EQ(outcome.offered->text(), "9.0");
    // Stopped, not NotKept: the transfer broke, so the end differs from that of an archive
    // received and then refused for its content.
    EXPECT_EQ(recupereMiseAJour(*session, flags_, local(), steps()).end, UpdateEnd::Stopped);
    EXPECT_EQ(readFile(local() + "MAJ.ZIP"), "previous archive");
    // Hidden files are listed as well, which would reveal a partial download left behind.
    EXPECT_EQ(QDir(local()).entryList(QDir::Files | QDir::Hidden), QStringList({"MAJ.ZIP", "version.txt"}));
}

TEST_F(ProgramUpdateTest, ArchiveFetchedAfterTheServerClosedTheIdleConnection) {
    TestFtpServerOptions idle;
    idle.caseInsensitive = true;
    // One second keeps the test short; the wait below needs the server to give up on the
    // connection by itself.
    idle.idleTimeoutSeconds = 1;
    TestFtpServer server(idle);
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(offerUpdate(server, kEmptyZip));
    ASSERT_TRUE(QDir().mkpath(local()));
    const auto session = open(server.port());
    ASSERT_EQ(chercheVersionOfferte(*session, flags_, local(), steps()).end, UpdateEnd::Done);
    // Without this wait the archive could be fetched over the connection still open, and the test
    // would prove nothing about a closed one.
    ASSERT_TRUE(server.waitForLine("<idle timeout>"));
    EXPECT_EQ(recupereMiseAJour(*session, flags_, local(), steps()).end, UpdateEnd::Done);
    EXPECT_EQ(readFile(local() + "MAJ.ZIP"), kEmptyZip);
    // The lost connection must be made good without an error message reaching the user.
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
}

TEST_F(ProgramUpdateTest, ArchiveReplacesALinkAtItsNameWithoutWritingThroughIt) {
    TestFtpServerOptions options;
    options.caseInsensitive = true;
    TestFtpServer server(options);
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(offerUpdate(server, kEmptyZip));
    ASSERT_TRUE(QDir().mkpath(local()));
    const QString elsewhere = local_.path() + "/elsewhere.txt";
    ASSERT_TRUE(writeFile(elsewhere, "not the archive"));
    // The link is set where the archive will go, so a plain write to that name would land in
    // elsewhere.txt.
    ASSERT_TRUE(QFile::link(elsewhere, local() + "MAJ.ZIP"));
    const auto session = open(server.port());
    ASSERT_EQ(chercheVersionOfferte(*session, flags_, local(), steps()).end, UpdateEnd::Done);
    EXPECT_EQ(recupereMiseAJour(*session, flags_, local(), steps()).end, UpdateEnd::Done);
    EXPECT_EQ(readFile(elsewhere), "not the archive");
    // Reading MAJ.ZIP follows a link, so its content alone would not show that the link was
    // replaced.
    EXPECT_FALSE(QFileInfo(local() + "MAJ.ZIP").isSymLink());
    EXPECT_EQ(readFile(local() + "MAJ.ZIP"), kEmptyZip);
    EXPECT_EQ(QDir(local()).entryList(QDir::Files | QDir::Hidden), QStringList({"MAJ.ZIP", "version.txt"}));
}

TEST_F(ProgramUpdateTest, AnArchiveCutShortOrAVersionFileRefusedKeepsThePreviousFile) {
    TestFtpServerOptions options;
    options.caseInsensitive = true;
    TestFtpServer server(options);
    ASSERT_TRUE(server.start());
    // An archive whose end record was lost, as when the server gives no size
    // and the transfer stops early.
    ASSERT_TRUE(offerUpdate(server, QByteArray("PK\x03\x04", 4) + QByteArray(700, 'z')));
    // The previous content is no zip archive either, and must still be kept: only the file
    // received is judged.
    ASSERT_TRUE(writeFile(local() + "MAJ.ZIP", "previous archive"));
    auto session = open(server.port());
    ASSERT_EQ(chercheVersionOfferte(*session, flags_, local(), steps()).end, UpdateEnd::Done);
    const UpdateCheckOutcome cut = recupereMiseAJour(*session, flags_, local(), steps());
    EXPECT_EQ(cut.end, UpdateEnd::NotKept);
    EXPECT_EQ(cut.detail,
              "Le fichier MAJ.ZIP reçu du serveur n'est pas une archive zip complète : le fichier "
              "MAJ.ZIP précédent est gardé.");
    EXPECT_EQ(readFile(local() + "MAJ.ZIP"), "previous archive");
    // The refusal leaves the flag cleared, and the second half of the test opens a session of its
    // own.
    EXPECT_FALSE(flags_.connexion_ftp);

    ASSERT_TRUE(writeFile(server.root() + "/MAJ/version.txt", QByteArray("1.2\0", 4)));
    session = open(server.port());
    const UpdateCheckOutcome refused = chercheVersionOfferte(*session, flags_, local(), steps());
    EXPECT_EQ(refused.end, UpdateEnd::VersionRefused);
    EXPECT_EQ(refused.detail, "Le fichier " + local() + "version.txt n'est pas un fichier texte : il n'a pas été lu.");
    // "9.0" was stored by the first check; the refused file must not take its place.
    EXPECT_EQ(readFile(local() + "version.txt"), "9.0");
    EXPECT_EQ(QDir(local()).entryList(QDir::Files | QDir::Hidden), QStringList({"MAJ.ZIP", "version.txt"}));
}

}  // namespace
}  // namespace kestrane::exchange
