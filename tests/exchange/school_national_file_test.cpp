/*
 * Runs the school's two jobs on the national files, the version check and the download of the
 * table with its memo file, against a local FTP server. A test starts the server, fills
 * ZIV/fichiers/National under its root, then calls run(), which opens a session, does one job and
 * closes it. The results are read from the outcome, the gathered messages and two local folders:
 * natecol(), which receives the files, and the work folder, whose version.txt is the computer's
 * own. The failure tests require the previous pair to stay whole.
 */
#include "exchange/school_national_file.h"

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

// KESTRANE_SOURCE_DIR must be a string literal, since the compiler joins it to the path that
// follows.
const QString kFixtures = QStringLiteral(KESTRANE_SOURCE_DIR "/tests/fixtures/national/hand/");

// Gives a pattern that repeats every 251 bytes and wraps within a byte: with the seed 'a' (97),
// byte 250 is 347 - 256 = 91 and byte 251 is 97 again.
QByteArray filler(qsizetype size, char seed) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>(seed + i % 251);
    }
    return bytes;
}

class SchoolNationalFileTest : public ::testing::Test {
protected:
    // To be called before run() or served(), which both use server_. A failed ASSERT leaves this
    // method only, not the test that called it.
    void start(TestFtpServerOptions options = {}) {
        // Forced over the caller's options: the tests serve national.dbf and version.txt, while
        // the status lines name National.dbt and Version.txt.
        options.caseInsensitive = true;
        server_ = std::make_unique<TestFtpServer>(options);
        ASSERT_TRUE(server_->start()) << server_->error().toStdString();
    }

    QString served(const QString& relative) const { return server_->root() + "/" + relative; }

    // Each call has its own session, but errors_ and status_ are not cleared, so they add up over
    // the calls of a test.
    NationalFileOutcome run(NationalFileJob job) {
        FtpServerAccess access;
        access.port = server_->port();
        access.tls = platform::FtpTls::None;
        access.requestLimitSeconds = 20;
        FtpSession session(FtpWindow::Form1, flags_, access);
        // Connected ahead of the opening, so that a connection error is gathered as well.
        QObject::connect(&session, &FtpSession::erreur, [this](const QString& message) { errors_ << message; });
        session.ouvre_connexion_ftp("127.0.0.1", server_->options().user, server_->options().password);
        const NationalFileOutcome outcome = chercheFichierNational(session, flags_, job, natecol(), work_.path() + "/",
                                                                   [this](const QString& line) { status_ << line; });
        session.ferme_connexion_ftp();
        return outcome;
    }

    // Ends with a slash because file names are appended to it directly; the tests also expect it
    // in that form in the status lines.
    QString natecol() const { return exchange_.path() + "/Natecol/"; }

    std::unique_ptr<TestFtpServer> server_;
    FtpFlags flags_;
    QTemporaryDir work_;
    QTemporaryDir exchange_;
    QStringList status_;
    QStringList errors_;
};

// The version shown is the first line trimmed, but the files keep the server's bytes whole,
// "notes" included. An older version, 1.9 against 2.0, replaces the computer's too. Only the line
// made of dots leaves the work folder's file alone, although it is shown and stored in natecol().
TEST_F(SchoolNationalFileTest, ServerVersionIsShownTrimmedAndBecomesTheComputersVersion) {
    const struct {
        const char* name;
        QByteArray server;
        QString shown;
        QByteArray workFileAfter;
    } cases[] = {
        {"newer", "  3.1  \r\nnotes\r\n", "3.1", "  3.1  \r\nnotes\r\n"},
        {"same", "2.0\r\n", "2.0", "2.0\r\n"},
        {"older", "1.9", "1.9", "1.9"},
        {"dots only", " ... \r\n", "...", "2.0\r\n"},
    };
    start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Put back to 2.0 for each case, since the previous one may have replaced it.
        ASSERT_TRUE(writeFile(work_.path() + "/version.txt", "2.0\r\n"));
        ASSERT_TRUE(writeFile(served("ZIV/fichiers/National/version.txt"), c.server));
        const NationalFileOutcome outcome = run(NationalFileJob::Version);
        EXPECT_EQ(outcome.end, NationalFileEnd::Done);
        EXPECT_EQ(outcome.serverVersion, c.shown);
        EXPECT_EQ(readFile(work_.path() + "/version.txt"), c.workFileAfter);
        EXPECT_EQ(readFile(natecol() + "version.txt"), c.server);
    }
    ASSERT_FALSE(status_.isEmpty());
    EXPECT_EQ(status_.last(), "Fichier récupéré avec succès !");
    EXPECT_TRUE(status_.contains("Récupération du fichier : Version.txt dans le répertoire : " + natecol()));
    EXPECT_TRUE(errors_.isEmpty());
}

TEST_F(SchoolNationalFileTest, MissingOrRefusedServerFilesChangeNothing) {
    start();
    ASSERT_TRUE(writeFile(work_.path() + "/version.txt", "2.0"));
    // The folder is there but empty, so the failure comes from the missing file and not from the
    // search for the folder.
    ASSERT_TRUE(QDir().mkpath(served("ZIV/fichiers/National")));
    EXPECT_EQ(run(NationalFileJob::Version).end, NationalFileEnd::Stopped);
    EXPECT_EQ(errors_.size(), 1) << "a missing version.txt is the connection's error";

    // 5000 bytes exceed the limit of 4096 named in the message; the next file is short but holds a
    // byte 0.
    ASSERT_TRUE(writeFile(served("ZIV/fichiers/National/version.txt"), QByteArray(5000, '3')));
    NationalFileOutcome outcome = run(NationalFileJob::Version);
    EXPECT_EQ(outcome.end, NationalFileEnd::VersionRefused);
    EXPECT_TRUE(outcome.detail.contains("4096")) << outcome.detail.toStdString();

    ASSERT_TRUE(writeFile(served("ZIV/fichiers/National/version.txt"), QByteArray("3.1\0\x01", 5)));
    outcome = run(NationalFileJob::Version);
    EXPECT_EQ(outcome.end, NationalFileEnd::VersionRefused);
    EXPECT_TRUE(outcome.detail.contains("n'est pas un fichier texte")) << outcome.detail.toStdString();
    // After one missing and two refused files, the computer's version is still the one written at
    // the start.
    EXPECT_EQ(readFile(work_.path() + "/version.txt"), "2.0");
    EXPECT_FALSE(QFile::exists(natecol() + "version.txt")) << "a refused file is not left to the user";
}

TEST_F(SchoolNationalFileTest, FolderNamesAreComparedWithTheirCase) {
    start();
    // Nothing is served yet, so the first folder of the path is already missing.
    EXPECT_EQ(run(NationalFileJob::Version).end, NationalFileEnd::ZivMissing);
    // The server ignores case, so the refusal of "national" comes from the comparison of names in
    // the code under test.
    ASSERT_TRUE(QDir().mkpath(served("ZIV/fichiers/national")));
    EXPECT_EQ(run(NationalFileJob::Version).end, NationalFileEnd::FolderMissing);
    // Missing folders are told by the outcome alone, not by the erreur signal.
    EXPECT_TRUE(errors_.isEmpty());
}

TEST_F(SchoolNationalFileTest, NationalFilesArriveAsAPair) {
    start();
    const QByteArray dbf = readFile(kFixtures + "national.dbf");
    const QByteArray dbt = readFile(kFixtures + "national.dbt");
    ASSERT_TRUE(writeFile(served("ZIV/fichiers/National/national.dbf"), dbf));
    ASSERT_TRUE(writeFile(served("ZIV/fichiers/National/national.dbt"), dbt));
    // An old table under an upper-case name: the listing below must no longer hold it beside the
    // new national.dbf, even where the disk tells the two names apart.
    ASSERT_TRUE(writeFile(natecol() + "NATIONAL.DBF", "old dbf"));
    EXPECT_EQ(run(NationalFileJob::Download).end, NationalFileEnd::Done);
    EXPECT_EQ(readFile(natecol() + "national.dbf"), dbf);
    EXPECT_EQ(readFile(natecol() + "national.dbt"), dbt);
    EXPECT_EQ(QDir(natecol()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"national.dbf", "national.dbt"}));
    ASSERT_FALSE(status_.isEmpty());
    EXPECT_EQ(status_.last(), "Fichiers récupérés avec succès !");
    EXPECT_TRUE(status_.contains("Récupération du fichier : National.dbt dans le répertoire : " + natecol()));
}

TEST_F(SchoolNationalFileTest, TransferDroppedMidFileLeavesThePreviousPairWhole) {
    TestFtpServerOptions dropping;
    // The table's 50000 bytes stay under this limit and the memo file's 300000 do not, so one file
    // can arrive whole while the pair cannot.
    dropping.dropAfterBytes = 100000;
    start(dropping);
    ASSERT_TRUE(writeFile(served("ZIV/fichiers/National/national.dbf"), filler(50000, 'a')));
    ASSERT_TRUE(writeFile(served("ZIV/fichiers/National/national.dbt"), filler(300000, 'b')));
    ASSERT_TRUE(writeFile(natecol() + "national.dbf", "previous dbf"));
    ASSERT_TRUE(writeFile(natecol() + "national.dbt", "previous dbt"));
    EXPECT_EQ(run(NationalFileJob::Download).end, NationalFileEnd::Stopped);
    EXPECT_EQ(errors_.size(), 1);
    EXPECT_EQ(readFile(natecol() + "national.dbf"), "previous dbf");
    EXPECT_EQ(readFile(natecol() + "national.dbt"), "previous dbt");
    EXPECT_EQ(QDir(natecol()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"national.dbf", "national.dbt"}))
        << "nothing of the broken transfer stays behind";
}

TEST_F(SchoolNationalFileTest, PairThatCannotAllTakeTheirPlaceLeavesThePreviousPairWhole) {
    start();
    ASSERT_TRUE(writeFile(served("ZIV/fichiers/National/national.dbf"), readFile(kFixtures + "national.dbf")));
    ASSERT_TRUE(writeFile(served("ZIV/fichiers/National/national.dbt"), readFile(kFixtures + "national.dbt")));
    ASSERT_TRUE(writeFile(natecol() + "national.dbf", "previous dbf"));
    // A folder takes the memo file's name. The files served are the same as in the successful
    // download, so what fails is putting them in place, and the detail names the file concerned.
    ASSERT_TRUE(QDir().mkpath(natecol() + "national.dbt"));
    const NationalFileOutcome outcome = run(NationalFileJob::Download);
    EXPECT_EQ(outcome.end, NationalFileEnd::NotStored);
    EXPECT_TRUE(outcome.detail.contains("national.dbt")) << outcome.detail.toStdString();
    EXPECT_EQ(readFile(natecol() + "national.dbf"), "previous dbf");
    // Both old names, and no temporary file: national.dbt is still the folder.
    EXPECT_EQ(QDir(natecol()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"national.dbf", "national.dbt"}));
}

TEST_F(SchoolNationalFileTest, ADamagedPairLeavesThePreviousPairWhole) {
    const QByteArray dbf = readFile(kFixtures + "national.dbf");
    const QByteArray dbt = readFile(kFixtures + "national.dbt");
    // Each case damages one file and serves the other intact, so the detail must name the right
    // one.
    const struct {
        const char* what;
        QByteArray dbf;
        QByteArray dbt;
        QString detail;
    } cases[] = {
        {"memo file cut at 700 bytes", dbf, dbt.left(700),
         "Le fichier national.dbt reçu du serveur est incomplet ou endommagé."},
        {"no table", "not a table", dbt, "Le fichier national.dbf reçu du serveur n'est pas une table dBase lisible."},
    };
    start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(writeFile(served("ZIV/fichiers/National/national.dbf"), c.dbf));
        ASSERT_TRUE(writeFile(served("ZIV/fichiers/National/national.dbt"), c.dbt));
        // Written again for each case, so that a pair replaced by mistake in one pass cannot
        // affect the next.
        ASSERT_TRUE(writeFile(natecol() + "national.dbf", "previous dbf"));
        ASSERT_TRUE(writeFile(natecol() + "national.dbt", "previous dbt"));
        const NationalFileOutcome outcome = run(NationalFileJob::Download);
        EXPECT_EQ(outcome.end, NationalFileEnd::NotStored);
        EXPECT_EQ(outcome.detail, c.detail);
        EXPECT_EQ(readFile(natecol() + "national.dbf"), "previous dbf");
        EXPECT_EQ(readFile(natecol() + "national.dbt"), "previous dbt");
        EXPECT_EQ(QDir(natecol()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList({"national.dbf", "national.dbt"}));
    }
    // The status lines of both passes are gathered here, so neither may have announced a success.
    EXPECT_FALSE(status_.contains("Fichiers récupérés avec succès !"));
}

}  // namespace
}  // namespace kestrane::exchange
