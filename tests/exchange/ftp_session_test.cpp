/*
 * Runs whole FTP sessions against a test server and checks each command's result, the shared
 * flags, the message for the window, and what reached the server and the disk. The fixture's
 * start() brings up a server and opens a session on it; commande_liste and commande_transfert then
 * return once their request has ended. Events run during that wait, so a timer can abandon or
 * close in the middle of a transfer. flags_ is shared by the sessions of a test and holds the
 * reception folder, which must be set before a GET.
 */
#include "exchange/ftp_session.h"

#include "ftp_server/test_ftp_server.h"
#include "remembered_servers.h"

#include "support/file_size_limit.h"
#include "support/test_files.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

namespace kestrane::exchange {
namespace {

using testing::TestFtpServer;
using testing::TestFtpServerOptions;

// The fixed seed gives the same bytes on every run, so a failing transfer can be repeated.
QByteArray randomBytes(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(19);
    for (qsizetype i = 0; i < size; i += 4) {
        const quint32 value = generator.generate();
        // The last step copies only what is left: for 5 MiB + 3 bytes it starts at offset 5242880
        // and copies 3 of the 4 bytes.
        memcpy(bytes.data() + i, &value, std::min<qsizetype>(4, size - i));
    }
    return bytes;
}

// Test server options with a few switches changed.
template <typename Change>
TestFtpServerOptions with(Change change) {
    TestFtpServerOptions options;
    change(options);
    return options;
}

// An unreadable file gives an empty digest, and two of those are equal; assert that the transfer
// succeeded before comparing digests.
QByteArray fileDigest(const QString& path) {
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    return file.open(QIODevice::ReadOnly) && hash.addData(&file) ? hash.result() : QByteArray();
}

// Lets events run until `done` says so or a generous time has passed.
template <typename Done>
bool eventually(Done done) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 30000) {
        // Events are processed instead of sleeping, so that work waiting on this thread's event
        // loop can make the condition come true.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    // Asked once more, so a condition met during the last round still counts.
    return done();
}

// Holds a server, a session on it and the error messages the session emitted. Several tests call
// start() again in a loop, which replaces both server and session but keeps flags_, errors_ and
// the local folder, so those tests clear errors_ themselves.
class FtpSessionTest : public ::testing::Test {
protected:
    // Starts a server, then a session of `window` that has opened a
    // connection to it.
    void start(TestFtpServerOptions options = {}, FtpWindow window = FtpWindow::Form5,
               platform::FtpTls tls = platform::FtpTls::None, int requestLimitSeconds = 20,
               const std::function<void(FtpServerAccess&)>& adjust = {}) {
        server_ = std::make_unique<TestFtpServer>(std::move(options));
        ASSERT_TRUE(server_->start()) << server_->error().toStdString();
        FtpServerAccess access;
        access.port = server_->port();
        access.tls = tls;
        // Lets the session verify the test server's certificate; an access without it cannot trust
        // that server.
        access.caFile = server_->caFile();
        access.requestLimitSeconds = requestLimitSeconds;
        if (adjust) {
            // Runs after the defaults are filled in, so a test can override any of them, such as a
            // size cap.
            adjust(access);
        }
        session_ = std::make_unique<FtpSession>(window, flags_, access);
        // Connected before the opening, so that no message can be missed.
        QObject::connect(session_.get(), &FtpSession::erreur, [this](const QString& message) { errors_ << message; });
        // The trailing slash is needed, as the tests append file names directly to this folder.
        flags_.rep_reception = local_.path() + "/";
        // Opening alone sends no command: the test of hostile names opens many times and still
        // finds the server's record empty. The login happens with the first command, which is why
        // a wrong password shows only there.
        session_->ouvre_connexion_ftp("127.0.0.1", server_->options().user, server_->options().password);
    }

    QString serverPath(const QString& relative) const { return server_->root() + "/" + relative; }

    // The commands the server received, without the login and the data
    // connection set-up that libcurl adds around each request.
    QStringList essentialCommands() const {
        QStringList essential;
        for (const QString& line : server_->commands()) {
            const QString verb = line.section(' ', 0, 0);
            // The verbs left out depend on how libcurl prepares a request. USER and PASS stay in
            // the list, and the first test counts USER to prove a single login.
            if (!QStringList{"PWD", "EPSV", "PASV", "TYPE", "SIZE", "MDTM", "PBSZ", "PROT"}.contains(verb)) {
                essential << line;
            }
        }
        return essential;
    }

    FtpFlags flags_;
    QTemporaryDir local_;
    std::unique_ptr<TestFtpServer> server_;
    // Declared after flags_, local_ and server_, so it is destroyed before them and can still
    // reach them while it closes.
    std::unique_ptr<FtpSession> session_;
    QStringList errors_;
};

// Walks the whole path of an export and an import over one connection: look for a folder, create
// it, enter it, upload, download, go back up, jump from the root and quit.
TEST_F(FtpSessionTest, OneConnectionWalksFoldersAndMovesFilesUnchanged) {
    start();
    // Several megabytes with an odd remainder, so that a transfer altering line ends or losing the
    // last bytes would change the digest.
    const QByteArray content = randomBytes(5 * 1024 * 1024 + 3);
    ASSERT_TRUE(writeFile(local_.path() + "/ecole.dbf", content));

    ASSERT_TRUE(session_->commande_liste("DIR importe", false));
    EXPECT_FALSE(session_->repertoire_present("importe"));
    ASSERT_TRUE(session_->commande_transfert("MKDIR importe"));
    ASSERT_TRUE(session_->commande_liste("DIR importe", false));
    EXPECT_TRUE(session_->repertoire_present("importe"));
    ASSERT_TRUE(session_->commande_liste("CD importe", false));
    ASSERT_TRUE(session_->commande_transfert("MKDIR CIRC01"));
    ASSERT_TRUE(session_->commande_liste("CD CIRC01", false));
    EXPECT_EQ(session_->dossierCourant(), "importe/CIRC01");
    ASSERT_TRUE(session_->commande_transfert("PUT " + local_.path() + "/ecole.dbf ecole.dbf"));
    EXPECT_EQ(fileDigest(serverPath("importe/CIRC01/ecole.dbf")), fileDigest(local_.path() + "/ecole.dbf"));

    ASSERT_TRUE(QDir(local_.path()).mkpath("recu"));
    // A GET is accepted only into the folder named by rep_reception, so the flag is moved together
    // with the target path.
    flags_.rep_reception = local_.path() + "/recu/";
    ASSERT_TRUE(session_->commande_transfert("GET ecole.dbf " + flags_.rep_reception + "ecole.dbf"));
    EXPECT_EQ(fileDigest(flags_.rep_reception + "ecole.dbf"), fileDigest(local_.path() + "/ecole.dbf"));

    ASSERT_TRUE(session_->commande_liste("DIR", false));
    EXPECT_EQ(session_->texte_liste(), "ecole.dbf\r\n");
    ASSERT_TRUE(session_->commande_liste("CDUP", false));
    ASSERT_TRUE(session_->commande_liste("DIR *.*", true));
    EXPECT_EQ(session_->texte_liste(), "CIRC01/\r\n");
    ASSERT_TRUE(QDir(server_->root()).mkpath("MAJ"));
    // The session stands in importe here; the backslash makes it start from the root again, so the
    // folder becomes MAJ and not importe/MAJ.
    ASSERT_TRUE(session_->commande_liste("CD \\MAJ", false));
    EXPECT_EQ(session_->dossierCourant(), "MAJ");
    session_->ferme_connexion_ftp();
    EXPECT_FALSE(flags_.connexion_ftp);
    // The server notes the disconnection a little after the session has closed, so the record is
    // read only once that entry is there.
    ASSERT_TRUE(eventually([&] { return server_->commands().contains("<disconnected>"); }));

    const QStringList commands = essentialCommands();
    EXPECT_EQ(commands.count("USER circo"), 1) << "one control connection for the whole procedure";
    EXPECT_TRUE(commands.contains("MKD importe"));
    EXPECT_TRUE(commands.contains("STOR ecole.dbf"));
    EXPECT_TRUE(commands.contains("RETR ecole.dbf"));
    EXPECT_EQ(commands.mid(commands.size() - 2), QStringList({"QUIT", "<disconnected>"}));
    EXPECT_TRUE(errors_.isEmpty());
}

TEST_F(FtpSessionTest, FolderNamesOfAListingStayWithTheImportDialogOnly) {
    start({}, FtpWindow::Form6);
    for (const char* folder : {"importe/National", "importe/circ1", "importe/circ2"}) {
        ASSERT_TRUE(QDir(server_->root()).mkpath(folder));
    }
    // A file among the folders, which must not show up as a district.
    ASSERT_TRUE(writeFile(serverPath("importe/notes.txt"), "x"));
    QSignalSpy names(session_.get(), &FtpSession::nomsRepertoiresChanged);
    ASSERT_TRUE(session_->commande_liste("CD importe", false));
    ASSERT_TRUE(session_->commande_liste("DIR", true));
    // The request to cut the listing holds for one command; the flag has to be down again
    // afterwards.
    EXPECT_FALSE(flags_.decoupe_liste);
    QStringList sorted = session_->noms_repertoires();
    sorted.sort();
    EXPECT_EQ(sorted, QStringList({"circ1", "circ2"}));
    // Two listing commands ran, but only the DIR that asked for names may announce a change.
    EXPECT_EQ(names.count(), 1);
}

// The server has only MAJ and version.txt while the commands say maj and VERSION.TXT. The session
// has to find the existing entry whatever its case and use the server's spelling, for the folder,
// the download and the upload.
TEST_F(FtpSessionTest, NamesFoundInAnyCaseOnACaseSensitiveServer) {
    start();
    ASSERT_TRUE(QDir(server_->root()).mkpath("MAJ"));
    ASSERT_TRUE(writeFile(serverPath("MAJ/version.txt"), "1.2.3\r\n"));
    ASSERT_TRUE(session_->commande_liste("CD \\maj", false));
    EXPECT_EQ(session_->dossierCourant(), "MAJ");
    ASSERT_TRUE(session_->commande_transfert("GET VERSION.TXT " + flags_.rep_reception + "version.txt"));
    QFile fetched(flags_.rep_reception + "version.txt");
    ASSERT_TRUE(fetched.open(QIODevice::ReadOnly));
    EXPECT_EQ(fetched.readAll(), "1.2.3\r\n");

    // Another spelling than the server's entry: sent as written, it would leave two files side by
    // side there.
    ASSERT_TRUE(writeFile(local_.path() + "/VERSION.TXT", "2.0.0\r\n"));
    ASSERT_TRUE(session_->commande_transfert("PUT " + local_.path() + "/VERSION.TXT VERSION.TXT"));
    EXPECT_EQ(QDir(serverPath("MAJ")).entryList(QDir::Files), QStringList({"version.txt"}))
        << "the server's entry is replaced, not doubled in another case";
}

// Here the server itself accepts any case, so the names may go out as the procedures write them.
// The local file keeps the spelling given in the command, National.dbf.
TEST_F(FtpSessionTest, CaseInsensitiveServerTakesTheProceduresSpellings) {
    start(with([](TestFtpServerOptions& o) { o.caseInsensitive = true; }));
    ASSERT_TRUE(QDir(server_->root()).mkpath("importe/National/20052006"));
    ASSERT_TRUE(writeFile(serverPath("importe/National/20052006/national.dbf"), "dbf"));
    ASSERT_TRUE(session_->commande_liste("CD importe", false));
    ASSERT_TRUE(session_->commande_liste("CD NATIONAL", false));
    ASSERT_TRUE(session_->commande_liste("CD 20052006", false));
    ASSERT_TRUE(session_->commande_transfert("GET NATIONAL.DBF " + flags_.rep_reception + "National.dbf"));
    EXPECT_TRUE(QFile::exists(flags_.rep_reception + "National.dbf"));
}

TEST_F(FtpSessionTest, ServerWithoutMachineListingsGivesThePlainListing) {
    // Refusing MLSD forces the session to fall back on the server's plain listing.
    start(with([](TestFtpServerOptions& o) { o.refuse = {"MLSD"}; }), FtpWindow::Form6);
    ASSERT_TRUE(QDir(server_->root()).mkpath("importe/circ 1"));
    ASSERT_TRUE(writeFile(serverPath("importe/expcamp.txt"), "x"));
    ASSERT_TRUE(session_->commande_liste("DIR importe", false));
    EXPECT_EQ(session_->texte_liste(), "importe/\r\n");
    ASSERT_TRUE(session_->commande_liste("CD importe", false));
    ASSERT_TRUE(session_->commande_liste("DIR", true));
    QStringList lines = session_->texte_liste().split("\r\n", Qt::SkipEmptyParts);
    lines.sort();
    // The listing text keeps the blank of "circ 1", whereas the folder name cut from it below
    // loses it.
    EXPECT_EQ(lines, QStringList({"circ 1/", "expcamp.txt"}));
    EXPECT_EQ(session_->noms_repertoires(), QStringList({"circ1"}));
    EXPECT_EQ(server_->commands().count("MLSD"), 1) << "machine listings are asked for once";
}

// One refused upload must show in every place a window looks at: the command's result, the failure
// flag, a single state change and a single message ending in the error's code and text.
TEST_F(FtpSessionTest, ErrorStateEndsTheWaitWithTheWindowsMessage) {
    start(with([](TestFtpServerOptions& o) { o.refuse = {"STOR"}; }));
    ASSERT_TRUE(writeFile(local_.path() + "/krp.dbf", "krp"));
    QSignalSpy states(session_.get(), &FtpSession::stateChanged);
    EXPECT_FALSE(session_->commande_transfert("PUT " + local_.path() + "/krp.dbf krp.dbf"));
    EXPECT_TRUE(flags_.echec_ftp);
    // The flag of a running command has to come down on failure too, or the window would seem busy
    // for good.
    EXPECT_FALSE(flags_.commande_en_cours);
    ASSERT_EQ(states.count(), 1);
    EXPECT_EQ(states.first().first().toInt(), 11);
    ASSERT_EQ(errors_.size(), 1);
    EXPECT_TRUE(
        errors_.first().startsWith("Impossible d'exécuter l'exportation de la campagne.\n"
                                   "Un problème avec internet est survenu, la procédure est abandonnée !!!\n"));
    EXPECT_TRUE(errors_.first().endsWith(QString::number(session_->responseCode()) + ":" + session_->responseInfo()));
    EXPECT_FALSE(errors_.first().contains("secret"));
}

TEST_F(FtpSessionTest, WrongPasswordIsReportedWithoutTheSecret) {
    start(with([](TestFtpServerOptions& o) { o.password = "autre"; }));
    // Opens again with a password the server does not know; the refusal arrives with the DIR
    // below, and the password may appear neither in the message nor in the listing text.
    session_->ouvre_connexion_ftp("127.0.0.1", "circo", "secret-du-poste");
    EXPECT_FALSE(session_->commande_liste("DIR", false));
    ASSERT_EQ(errors_.size(), 1);
    EXPECT_TRUE(errors_.first().contains("mot de passe est refusé"));
    EXPECT_FALSE(errors_.first().contains("secret-du-poste"));
    EXPECT_FALSE(session_->texte_liste().contains("secret-du-poste"));
}

// This window splits the error: the code and its explanation go into the listing text, while the
// message carries only the general sentence.
TEST_F(FtpSessionTest, UpdateDialogWritesTheErrorInItsListingBox) {
    start(with([](TestFtpServerOptions& o) { o.refuse = {"RETR"}; }), FtpWindow::Form9);
    ASSERT_TRUE(writeFile(serverPath("MAJ.ZIP"), "zip"));
    EXPECT_FALSE(session_->commande_transfert("GET MAJ.ZIP " + flags_.rep_reception + "MAJ.ZIP"));
    EXPECT_EQ(session_->texte_liste(), "Une erreur est survenue. Code :  " + QString::number(session_->responseCode()) +
                                           " : " + session_->responseInfo());
    ASSERT_EQ(errors_.size(), 1);
    EXPECT_EQ(errors_.first(),
              "Impossible d'exécuter la mise à jour du Kestrane.\n"
              "Un problème avec internet est survenu, la procédure est abandonnée !!!");
    EXPECT_FALSE(QFile::exists(flags_.rep_reception + "MAJ.ZIP"));
}

// Each name here would leave the current server folder or the reception folder, pass as an option
// or wildcard, or smuggle in a second command. The session must refuse them by itself, before it
// contacts the server.
TEST_F(FtpSessionTest, HostileNamesNeverReachTheServerOrTheDisk) {
    start();
    // The file exists, so a GET of it can only fail because the command was refused.
    ASSERT_TRUE(writeFile(serverPath("x"), "x"));
    const QTemporaryDir elsewhere;  // not /tmp itself, where other programs may have an "x"
    const QString outside = elsewhere.path() + "/x";
    // "MKDIR a" followed by a line break and "DELE x" would be two commands if written out as it
    // stands. The target "sub/x" lies below the reception folder but not directly in it, which is
    // refused as well.
    const QStringList refused = {"GET x " + outside,
                                 "GET ../x " + flags_.rep_reception + "x",
                                 "GET x " + flags_.rep_reception + "sub/x",
                                 "GET a\\b " + flags_.rep_reception + "x",
                                 "MKDIR C:",
                                 "MKDIR a\r\nDELE x",
                                 "MKDIR -rf",
                                 "PUT /etc/hostname ../hostname"};
    for (const QString& command : refused) {
        SCOPED_TRACE(command.toStdString());
        // A new opening for each command, so that a refusal is its own and not the aftermath of
        // the one before.
        session_->ouvre_connexion_ftp("127.0.0.1", "circo", "secret");
        EXPECT_FALSE(session_->commande_transfert(command));
        EXPECT_EQ(session_->responseCode(), kFtpCommandRefused);
    }
    for (const QString& command : {QString("CD ../x"), QString("CD \\C:"), QString("DIR a/b"), QString("DIR *"),
                                   QString("CD ?"), QString("CD 2005") + QChar(0x202E) + "2006"}) {
        SCOPED_TRACE(command.toStdString());
        session_->ouvre_connexion_ftp("127.0.0.1", "circo", "secret");
        EXPECT_FALSE(session_->commande_liste(command, false));
    }
    EXPECT_TRUE(server_->commands().isEmpty()) << "nothing was sent";
    EXPECT_FALSE(QFile::exists(outside));
}

// A server address, login or password holding a control character would
// reach the server as commands of their own (the password's after the login,
// with the account's rights). Such an account opens no connection: every
// window says which setting is at fault, and the server hears nothing.
TEST_F(FtpSessionTest, AccountWithAControlCharacterOpensNoConnection) {
    // Used for its server; each case below opens a session of its own on it.
    start();
    struct Case {
        const char* site;
        QString login;
        QString password;
        FtpWindow window;
        const char* setting;
    };
    // Besides CR LF the rows try a lone LF, a tab, NUL and U+0085. NUL is added as a QChar because
    // a literal would end there.
    const Case cases[] = {
        {"127.0.0.1", "circo\r\nMKD INJECTED\r\nUSER circo", "secret", FtpWindow::Form9, "Le code d'accès"},
        {"127.0.0.1", "circo", "secret\r\nMKD PWINJ", FtpWindow::Form6, "Le mot de passe"},
        {"127.0.0.1\r\nMKD SITEINJ", "circo", "secret", FtpWindow::Form1, "L'adresse du site"},
        {"127.0.0.1", QString("circo") + QChar(0) + "MKD NULINJ", "secret", FtpWindow::Form5, "Le code d'accès"},
        {"127.0.0.1", "circo", "secret\nMKD LFINJ", FtpWindow::Form9, "Le mot de passe"},
        {"127.0.0.1", "circo", "sec\tret", FtpWindow::Form5, "Le mot de passe"},
        {"127.0.0.1", "circo", QString("secret") + QChar(0x85), FtpWindow::Form5, "Le mot de passe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        FtpServerAccess access;
        access.port = server_->port();
        access.tls = platform::FtpTls::None;
        FtpSession session(c.window, flags_, access);
        QStringList errors;
        QObject::connect(&session, &FtpSession::erreur, [&](const QString& message) { errors << message; });
        session.ouvre_connexion_ftp(c.site, c.login, c.password);
        EXPECT_FALSE(session.commande_liste("DIR", false));
        EXPECT_TRUE(flags_.echec_ftp);
        ASSERT_EQ(errors.size(), 1);
        // The start depends on the window and the end on the setting, so both halves of the
        // message are checked.
        EXPECT_TRUE(errors.first().startsWith(messageErreurFtp(c.window, kFtpCommandRefused, session.responseInfo())))
            << errors.first().toStdString();
        EXPECT_TRUE(errors.first().endsWith(
            QString::fromUtf8(c.setting) +
            " des paramètres Internet contient un caractère de contrôle (retour à la ligne, tabulation…) : la "
            "connexion est refusée, rien n'a été envoyé au serveur."))
            << errors.first().toStdString();
        // The account stays refused for a transfer command too, not just for the first listing.
        EXPECT_FALSE(session.commande_transfert("MKDIR importe"));
    }
    EXPECT_EQ(server_->commands(), QStringList()) << "nothing reached the server";
    EXPECT_FALSE(QDir(server_->root()).exists("importe"));
}

TEST_F(FtpSessionTest, SilentServerEndsInTheErrorStateAfterTheRequestLimit) {
    // The server says nothing at all, so only the limit of 2 seconds can end this wait.
    start(with([](TestFtpServerOptions& o) { o.mute = true; }), FtpWindow::Form1, platform::FtpTls::None, 2);
    EXPECT_FALSE(session_->commande_liste("DIR ZIV", false));
    EXPECT_TRUE(flags_.echec_ftp);
    ASSERT_EQ(errors_.size(), 1);
    EXPECT_EQ(errors_.first(),
              "Impossible de récupérer le n° de version Internet.\n"
              "Le serveur Internet n'est pas accessible, la procédure est abandonnée !!!");
    EXPECT_EQ(session_->responseInfo(), "Le serveur n'a pas répondu dans le délai permis.");
    EXPECT_TRUE(flags_.connexion_ftp) << "the main window keeps its connection until the next opening or abandon";
}

TEST_F(FtpSessionTest, ConnectionTheServerClosedWhileIdleIsOpenedAgainForTheNextCommand) {
    // The user reads the list longer than the server keeps an idle connection.
    start(with([](TestFtpServerOptions& o) { o.idleTimeoutSeconds = 1; }), FtpWindow::Form6, platform::FtpTls::None, 5);
    ASSERT_TRUE(writeFile(serverPath("importe/National/20052006/NATIONAL.DBF"), "national"));
    ASSERT_TRUE(session_->commande_liste("CD importe", false));
    ASSERT_TRUE(session_->commande_liste("CD National", false));
    ASSERT_TRUE(session_->commande_liste("DIR", true));
    // Waits until the server itself has given up the connection; the session has not been told and
    // learns it with its next command.
    ASSERT_TRUE(eventually([&] { return server_->commands().contains("<idle timeout>"); }));

    // A new login does not start in importe/National, so this succeeds only if the session goes
    // back to its folder before entering 20052006.
    ASSERT_TRUE(session_->commande_liste("CD 20052006", false)) << session_->responseInfo().toStdString();
    EXPECT_TRUE(session_->commande_transfert("GET NATIONAL.DBF " + flags_.rep_reception + "NATIONAL.DBF"));
    EXPECT_EQ(readFile(flags_.rep_reception + "NATIONAL.DBF"), "national");
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
    EXPECT_FALSE(flags_.echec_ftp);
    EXPECT_EQ(server_->commands().filter("PASS ").size(), 2) << "logged in again once";
}

TEST_F(FtpSessionTest, AbandonDuringASlowTransferEndsTheWaitAndTheConnection) {
    start(with([](TestFtpServerOptions& o) { o.bytesPerSecond = 64 * 1024; }));
    ASSERT_TRUE(writeFile(serverPath("NATIONAL.DBF"), randomBytes(4 * 1024 * 1024)));
    // 4 MiB at 64 KiB per second would take 64 seconds, so after half a second the transfer is
    // surely still running. The timer can fire because the waiting command keeps processing
    // events.
    QTimer::singleShot(500, [this] { session_->abandon(); });
    EXPECT_FALSE(session_->commande_transfert("GET NATIONAL.DBF " + flags_.rep_reception + "NATIONAL.DBF"));
    EXPECT_TRUE(flags_.echec_ftp);
    EXPECT_FALSE(flags_.connexion_ftp);
    EXPECT_TRUE(errors_.isEmpty()) << "an abandon shows no error message";
    ASSERT_TRUE(eventually([&] { return server_->commands().contains("<disconnected>"); }));
    EXPECT_FALSE(QFile::exists(flags_.rep_reception + "NATIONAL.DBF"));
    // Hidden files are listed too, so a partial download under a temporary name would be noticed.
    EXPECT_EQ(QDir(local_.path()).entryList(QDir::Files | QDir::Hidden), QStringList()) << "no partial file left";
}

// With no request running the session can still take its leave properly, so QUIT must come just
// before the disconnection.
TEST_F(FtpSessionTest, AbandonBetweenCommandsSendsQuit) {
    start({}, FtpWindow::Form5);
    ASSERT_TRUE(session_->commande_liste("DIR", false));
    session_->abandon();
    EXPECT_TRUE(flags_.echec_ftp);
    ASSERT_TRUE(eventually([&] { return server_->commands().contains("<disconnected>"); }));
    EXPECT_EQ(essentialCommands().mid(essentialCommands().size() - 2), QStringList({"QUIT", "<disconnected>"}));
}

TEST_F(FtpSessionTest, ClosingADialogEndsAPendingWait) {
    start(with([](TestFtpServerOptions& o) { o.bytesPerSecond = 64 * 1024; }), FtpWindow::Form6);
    ASSERT_TRUE(writeFile(serverPath("eleve.dbf"), randomBytes(2 * 1024 * 1024)));
    flags_.phase_transfert = 3;
    bool wasOpen = false;
    // Fires about 300 ms into a download that would last 32 seconds (2 MiB at 64 KiB per second).
    // fermeture() answers whether a connection was open, and it also resets the transfer phase.
    QTimer::singleShot(300, [&] { wasOpen = session_->fermeture(); });
    EXPECT_FALSE(session_->commande_transfert("GET eleve.dbf " + flags_.rep_reception + "eleve.dbf"));
    EXPECT_TRUE(wasOpen);
    EXPECT_EQ(flags_.phase_transfert, 0);
    EXPECT_FALSE(flags_.connexion_ftp);
}

// Both sessions work on the same flags_. Opening the second must end the first one's connection
// with QUIT, and the second must then be usable.
TEST_F(FtpSessionTest, OpeningAnotherSessionEndsTheFirstConnection) {
    start();
    ASSERT_TRUE(session_->commande_liste("DIR", false));
    FtpServerAccess access;
    access.port = server_->port();
    access.tls = platform::FtpTls::None;
    FtpSession versionCheck(FtpWindow::Form1, flags_, access);
    versionCheck.ouvre_connexion_ftp("127.0.0.1", "circo", "secret");
    ASSERT_TRUE(eventually([&] { return server_->commands().contains("QUIT"); }));
    ASSERT_TRUE(versionCheck.commande_liste("DIR", false));
}

TEST_F(FtpSessionTest, TransferCutOffIsAnError) {
    // The connection breaks after 100000 of 1048576 bytes; what has arrived by then must not pass
    // for the whole file.
    start(with([](TestFtpServerOptions& o) { o.dropAfterBytes = 100000; }));
    ASSERT_TRUE(writeFile(serverPath("item.dbf"), randomBytes(1024 * 1024)));
    EXPECT_FALSE(session_->commande_transfert("GET item.dbf " + flags_.rep_reception + "item.dbf"));
    EXPECT_EQ(errors_.size(), 1);
    EXPECT_FALSE(QFile::exists(flags_.rep_reception + "item.dbf"));
}

TEST_F(FtpSessionTest, DownloadIsKeptOnlyWhenItHasTheSizeTheServerAnnounced) {
    struct Case {
        const char* what;
        qint64 announcedSize;  // -1: the server's true SIZE
        bool refuseSize;
        bool kept;
    };
    // The file holds the 3 bytes "3.1", so announced sizes of 1 and 100 are both wrong and the
    // download is refused. When SIZE is refused there is nothing to compare with, and the file is
    // kept.
    const Case cases[] = {
        {"announced shorter than the file", 1, false, false},
        {"announced longer than the file", 100, false, false},
        {"announced as it is", -1, false, true},
        {"no size given", -1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        errors_.clear();
        start(with([&](TestFtpServerOptions& o) {
                  o.announcedSize = c.announcedSize;
                  if (c.refuseSize) {
                      o.refuse << "SIZE";
                  }
              }),
              FtpWindow::Form9);
        ASSERT_TRUE(writeFile(serverPath("version.txt"), "3.1"));
        const QString local = flags_.rep_reception + "version.txt";
        // An older copy already stands at the target; it may be replaced only after the new file
        // has passed the size check.
        ASSERT_TRUE(writeFile(local, "2.9"));

        EXPECT_EQ(session_->commande_transfert("GET version.txt " + local), c.kept);
        EXPECT_EQ(readFile(local), c.kept ? "3.1" : "2.9") << "a refused download leaves the previous file";
        if (!c.kept) {
            EXPECT_EQ(session_->responseInfo(),
                      "Le fichier reçu n'a pas la taille annoncée par le serveur : il n'a pas été conservé.");
            EXPECT_EQ(errors_.size(), 1);
        }
        EXPECT_EQ(QDir(local_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"version.txt"});
    }
}

// A download the disk cannot hold whole is refused, even one so small that it
// reaches the disk in a single write, and the previous file stays. The update
// dialog names the disk, with the system's words, not a problem with internet.
TEST_F(FtpSessionTest, DownloadTheDiskCannotHoldIsRefused) {
    // Both sizes exceed the limit of 16 set below: 100 bytes may fail as late as the final write,
    // 300000 already during the transfer.
    for (const qsizetype size : {qsizetype(100), qsizetype(300000)}) {
        SCOPED_TRACE(size);
        errors_.clear();
        start({}, FtpWindow::Form9);
        ASSERT_TRUE(writeFile(serverPath("version.txt"), QByteArray(size, '3')));
        const QString local = flags_.rep_reception + "version.txt";
        ASSERT_TRUE(writeFile(local, "2.9"));
        bool fetched = true;
        {
            // The limit lives in its own block, so it is lifted before the checks below use files
            // again.
            FileSizeLimit fullDisk(16);
            ASSERT_TRUE(fullDisk.active());
            fetched = session_->commande_transfert("GET version.txt " + local);
        }
        EXPECT_FALSE(fetched);
        ASSERT_EQ(errors_.size(), 1);
        // The last line is the system's own text for a file over the size limit; the sentences
        // before it tell the user what to do.
        EXPECT_EQ(errors_.first(),
                  "Impossible d'exécuter la mise à jour du Kestrane.\nLe fichier reçu n'a pas pu être écrit sur le "
                  "disque. Vérifiez qu'il reste de la place sur le disque et que vous avez le droit d'y écrire.\n"
                  "Détail technique : File too large");
        EXPECT_EQ(readFile(local), "2.9");
        EXPECT_EQ(QDir(local_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"version.txt"});
    }
}

TEST_F(FtpSessionTest, TransferThatTricklesIsStoppedAfterTheSlowWindow) {
    // At 200 bytes per second the 3000 bytes need 15 seconds, less than the request limit of 20,
    // so it must be the slow window of 2 seconds that stops this transfer.
    start(with([](TestFtpServerOptions& o) { o.bytesPerSecond = 200; }), FtpWindow::Form6, platform::FtpTls::None, 20,
          [](FtpServerAccess& access) { access.slowTransferSeconds = 2; });
    ASSERT_TRUE(writeFile(serverPath("eleve.dbf"), randomBytes(3000)));
    EXPECT_FALSE(session_->commande_transfert("GET eleve.dbf " + flags_.rep_reception + "eleve.dbf"));
    EXPECT_EQ(session_->responseInfo(), "Le transfert a été arrêté : moins de 1 Ko par seconde pendant 2 secondes.");
    ASSERT_EQ(errors_.size(), 1);
    EXPECT_TRUE(errors_.first().endsWith("Le transfert a été arrêté : moins de 1 Ko par seconde pendant 2 secondes."));
    EXPECT_EQ(QDir(local_.path()).entryList(QDir::Files | QDir::Hidden), QStringList()) << "no partial file left";
}

TEST_F(FtpSessionTest, ListingTooLongIsToldAsSuch) {
    start({}, FtpWindow::Form6, platform::FtpTls::None, 20,
          [](FtpServerAccess& access) { access.maxListingBytes = 300; });
    // The names alone add up to 330 characters (ten of 16 and ten of 17), above the cap of 300 in
    // any listing format.
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(QDir().mkpath(serverPath(QStringLiteral("circonscription%1").arg(i))));
    }
    EXPECT_FALSE(session_->commande_liste("DIR", true));
    EXPECT_EQ(session_->responseInfo(), "La liste des fichiers envoyée par le serveur est trop longue.");
    // A listing cut short must not yield part of the districts as if they were all.
    EXPECT_TRUE(session_->noms_repertoires().isEmpty());
}

TEST_F(FtpSessionTest, ClosingNeverWaitsForTheServersAnswerToQuit) {
    // The session's end comes from closing a dialog, or from the window's
    // end alone; either way the server, slow to answer QUIT, finds the
    // connection closed before it answers.
    for (const bool closedFirst : {true, false}) {
        SCOPED_TRACE(closedFirst ? "closing, then the session's end" : "the session's end alone");
        // The server holds back its answer to QUIT for 10 seconds while the request limit is 30,
        // so a session that waited would be caught by the answer in the server's record.
        start(with([](TestFtpServerOptions& o) { o.stallQuitSeconds = 10; }), FtpWindow::Form6, platform::FtpTls::None,
              30);
        ASSERT_TRUE(session_->commande_liste("DIR", false));
        if (closedFirst) {
            EXPECT_TRUE(session_->fermeture());
        }
        // Destroying the session has to close whatever is still open; after fermeture() it must
        // not send a second QUIT.
        session_.reset();
        // Checked at once, then again after the disconnection, so that an answer given late is
        // caught as well.
        EXPECT_FALSE(server_->commands().contains("<quit answered>")) << "the close waited for the answer";
        EXPECT_TRUE(server_->commands().contains("QUIT"));
        ASSERT_TRUE(server_->waitForLine("<disconnected>"));
        EXPECT_FALSE(server_->commands().contains("<quit answered>"));
        EXPECT_EQ(server_->commands().filter("QUIT").size(), 1);
    }
}

TEST_F(FtpSessionTest, DownloadLargerThanTheCapIsRefused) {
    // Kept in the fixture, though the session is a local one, because serverPath() builds its
    // paths from server_.
    server_ = std::make_unique<TestFtpServer>();
    ASSERT_TRUE(server_->start());
    ASSERT_TRUE(writeFile(serverPath("MAJ.ZIP"), randomBytes(300000)));
    FtpServerAccess access;
    access.port = server_->port();
    access.tls = platform::FtpTls::None;
    // The file has 300000 bytes and its true size is announced, so it is over this cap from the
    // start.
    access.maxDownloadBytes = 200000;
    FtpSession session(FtpWindow::Form9, flags_, access);
    flags_.rep_reception = local_.path() + "/";
    session.ouvre_connexion_ftp("127.0.0.1", "circo", "secret");
    EXPECT_FALSE(session.commande_transfert("GET MAJ.ZIP " + flags_.rep_reception + "MAJ.ZIP"));
    EXPECT_EQ(session.responseInfo(), "Le fichier à recevoir dépasse la taille permise.");
    EXPECT_FALSE(QFile::exists(flags_.rep_reception + "MAJ.ZIP"));
}

// A server that announces a size and sends on, endlessly for all the session
// knows, is read no further than that size; a size beyond the cap is refused
// before anything is read. The update dialog says why.
TEST_F(FtpSessionTest, DownloadStopsAtTheSizeTheServerAnnounced) {
    const struct {
        const char* what;
        qint64 announcedSize;
        const char* info;
        bool read;
    } cases[] = {
        {"announced below the cap", 1000,
         "Le fichier reçu n'a pas la taille annoncée par le serveur : il n'a pas été conservé.", true},
        {"announced beyond the cap", 250000, "Le fichier à recevoir dépasse la taille permise.", false},
    };
    // With 1000 announced, below the cap of 200000, the download begins, stops at that size and is
    // thrown away because the file goes on to 300000. With 250000 announced the cap is already
    // exceeded, so RETR is never sent.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        errors_.clear();
        start(with([&](TestFtpServerOptions& o) { o.announcedSize = c.announcedSize; }), FtpWindow::Form9,
              platform::FtpTls::None, 20, [](FtpServerAccess& access) { access.maxDownloadBytes = 200000; });
        ASSERT_TRUE(writeFile(serverPath("MAJ.ZIP"), randomBytes(300000)));
        EXPECT_FALSE(session_->commande_transfert("GET MAJ.ZIP " + flags_.rep_reception + "MAJ.ZIP"));
        EXPECT_EQ(session_->responseInfo(), c.info);
        // value(0) gives an empty string when no message came, so the comparison fails without
        // reading past the list's end.
        EXPECT_EQ(errors_.value(0), "Impossible d'exécuter la mise à jour du Kestrane.\n" + QString(c.info));
        EXPECT_EQ(server_->commands().contains("RETR MAJ.ZIP"), c.read);
        EXPECT_EQ(QDir(local_.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
}

// Pairs what the server offers with what the client demands. trustCertificate says whether the
// client knows the server's authority, works whether the download succeeds, and encrypted whether
// protection of the data connection is requested.
struct TlsCase {
    const char* name;
    TestFtpServerOptions::Tls server;
    platform::FtpTls client;
    bool trustCertificate;
    bool works;
    bool encrypted;
};

class FtpSessionTlsTest : public FtpSessionTest, public ::testing::WithParamInterface<TlsCase> {};

TEST_P(FtpSessionTlsTest, TlsAsTheInstallationSays) {
    const TlsCase& c = GetParam();
    // Clears what an earlier case left remembered about a server, so that the cases do not depend
    // on their order.
    forgetRememberedServers();
    TestFtpServerOptions options;
    options.tls = c.server;
    start(options, FtpWindow::Form5, c.client);
    // A server without TLS gets the password in the clear once the user lets it.
    session_->setClearConnectionQuestion([](const QString&) { return true; });
    if (!c.trustCertificate) {
        // The replacement session gets no authority file, so it cannot verify the certificate, and
        // no answer to the question about a clear connection either.
        session_.reset();
        FtpServerAccess access;
        access.port = server_->port();
        access.tls = c.client;
        session_ = std::make_unique<FtpSession>(FtpWindow::Form5, flags_, access);
        session_->ouvre_connexion_ftp("127.0.0.1", "circo", "secret");
    }
    ASSERT_TRUE(writeFile(serverPath("expcamp.txt"), "descripteur"));
    EXPECT_EQ(session_->commande_transfert("GET expcamp.txt " + flags_.rep_reception + "expcamp.txt"), c.works);
    EXPECT_EQ(QFile::exists(flags_.rep_reception + "expcamp.txt"), c.works);
    const QStringList commands = server_->commands();
    // PROT P is the command that asks for encrypted data connections, so its presence in the
    // record tells whether TLS was really used.
    EXPECT_EQ(commands.contains("PROT P"), c.encrypted);
    if (!c.works) {
        EXPECT_FALSE(commands.contains("PASS secret")) << "no password sent in the clear or to an unverified server";
    }
}

// Try falls back to a clear connection only on a server without TLS, and here with the user's
// consent. When TLS is offered with a certificate that cannot be verified, the download must fail
// instead of going on in the clear.
INSTANTIATE_TEST_SUITE_P(
    Modes, FtpSessionTlsTest,
    ::testing::Values(
        TlsCase{"TryOnPlainServer", TestFtpServerOptions::Tls::None, platform::FtpTls::Try, true, true, false},
        TlsCase{"TryOnTlsServer", TestFtpServerOptions::Tls::Offer, platform::FtpTls::Try, true, true, true},
        TlsCase{"RequireOnPlainServer", TestFtpServerOptions::Tls::None, platform::FtpTls::Require, true, false, false},
        TlsCase{"RequireOnTlsServer", TestFtpServerOptions::Tls::Require, platform::FtpTls::Require, true, true, true},
        TlsCase{"UntrustedCertificate", TestFtpServerOptions::Tls::Offer, platform::FtpTls::Try, false, false, false}),
    [](const ::testing::TestParamInfo<TlsCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kestrane::exchange
