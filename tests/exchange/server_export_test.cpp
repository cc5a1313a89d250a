/*
 * Runs exports over a real FTP connection to a test server on the local machine and judges them by
 * the outcome returned, the log of commands the server received and the files then on its disk.
 * The fixture keeps a server, the access settings and the flags; its helpers open a new session
 * for an export, with steps that write a small set into the staging folder and answer the
 * overwrite question. A server has to be started before its port can go into the access settings.
 * One test needs no server and checks the identifier prompt.
 */
#include "exchange/server_export.h"

#include "exchange/server_layout.h"

#include "ftp_server/test_ftp_server.h"

#include "support/test_files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace kestrane::exchange {
namespace {

using testing::TestFtpServer;

// A server that, like the districts' servers, resolves names in any case;
// refusing the commands given.
testing::TestFtpServerOptions caseInsensitive(QStringList refuse = {}) {
    // The refused commands are bare FTP verbs: {"DELE"} still lets uploads through, {"STOR"}
    // refuses the uploads themselves.
    testing::TestFtpServerOptions options;
    options.caseInsensitive = true;
    options.refuse = std::move(refuse);
    return options;
}

// The tests count by this list: seven files mean seven transfers and, over an earlier set, seven
// renamings. A file added to the exported set has to be added here too.
const QStringList kSetFiles = {"classe.dbf", "ecole.dbf",   "eleve.dbf",  "item.dbf",
                               "krp.dbf",    "valitem.dbf", "expcamp.txt"};

TEST(ServerExportIdentifierTest, PromptAcceptsLettersAndDigitsOtherThanNationalUpToTheRecordLength) {
    // The long names mark the limit: 15 + 9 + 9 + 8 + 3 + 6 letters make 50, accepted even between
    // double spaces because outer spaces are not counted, and the added 2 makes 51. The last
    // answer is 55 characters long and has inner spaces, so it shows that a wrong character is
    // reported before a wrong length.
    const struct {
        QString answer;
        IdentifierCheck check;
    } cases[] = {
        {"  circ12  ", IdentifierCheck::Accepted},
        {"", IdentifierCheck::Empty},
        {"   ", IdentifierCheck::Empty},
        {"national", IdentifierCheck::National},
        {"NatioNAL", IdentifierCheck::National},
        {"circ 12", IdentifierCheck::NotAlphanumeric},
        {"circ-12", IdentifierCheck::NotAlphanumeric},
        {"Sète", IdentifierCheck::NotAlphanumeric},
        {"  CirconscriptionEducationNationaleBeaumontSurSarthe  ", IdentifierCheck::Accepted},
        {"CirconscriptionEducationNationaleBeaumontSurSarthe2", IdentifierCheck::TooLong},
        {"Circonscription Education Nationale Beaumont Sur Sarthe", IdentifierCheck::NotAlphanumeric},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(checkIdentifier(c.answer), c.check) << c.answer.toStdString();
    }
    EXPECT_EQ(identifierRefusal(IdentifierCheck::National),
              "Votre identifiant est incorrecte. Saisissez un mot Autre que 'National'");
    EXPECT_EQ(identifierRefusal(IdentifierCheck::NotAlphanumeric),
              "Votre identifiant est incorrecte. Saisissez un mot unique sans espace (lettre et/ou chiffre)");
    EXPECT_EQ(identifierRefusal(IdentifierCheck::TooLong),
              "Votre identifiant est trop long. Saisissez un mot de 50 caractères au plus (lettres et/ou chiffres)");
    // An empty answer has no refusal text, so a caller that shows the refusal must expect an empty
    // string here.
    EXPECT_TRUE(identifierRefusal(IdentifierCheck::Empty).isEmpty());
    // The longest identifier the prompt takes names a folder that the server
    // import takes back.
    EXPECT_TRUE(isSafeListedName("CirconscriptionEducationNationaleBeaumontSurSarthe"));
    // The prompt comes back for a missing identifier and for ones it would refuse itself: the
    // national name in capitals, an inner space, the accented letter of "Indéfini".
    for (const QString& identifier : {QString(), QString("Indéfini"), QString("NATIONAL"), QString("circ 12")}) {
        EXPECT_TRUE(identifierNeedsPrompt(identifier)) << identifier.toStdString();
    }
    EXPECT_FALSE(identifierNeedsPrompt("circ12"));
}

class ServerExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server_.start()) << server_.error().toStdString();
        access_.port = server_.port();
        access_.tls = platform::FtpTls::None;
        access_.requestLimitSeconds = 20;
        // A file of another procedure, which a campaign export must not send.
        ASSERT_TRUE(writeFile(exchange_.filePath("NATIONAL.DBF"), "national"));
    }

    // Sends the seven files to `yearFolder` of server_ as the district circ12, in a session of its
    // own that ends with the call. `overwrite` is the answer given if the question is asked, and
    // `preparation` is what the preparation step reports.
    ServerExportOutcome run(const QString& yearFolder, bool overwrite, Status preparation = Status::success()) {
        FtpSession session(FtpWindow::Form5, flags_, access_);
        session.ouvre_connexion_ftp("127.0.0.1", server_.options().user, server_.options().password);
        ServerExportSteps steps;
        steps.progress = [this](const QString& text) { progress_ << text; };
        steps.confirmOverwrite = [this, overwrite] {
            // Counted apart from the answer, so that a test can tell an export that never asked
            // from one that was told yes.
            ++overwriteQuestions_;
            return overwrite;
        };
        steps.prepare = [&](const QString& folder) {
            for (const QString& name : kSetFiles) {
                // The content names the file and the year folder, as in "krp.dbf 20052006_2", so a
                // file stored under a wrong name or in a wrong folder shows up when it is read
                // back.
                if (!writeFile(folder + "/" + name, (name + " " + yearFolder).toUtf8())) {
                    return Status::failure("write");
                }
            }
            // Returned after the files are written: a failed preparation leaves a full staging
            // folder, which must still not be sent.
            return preparation;
        };
        return envoie_export(session, "circ12", yearFolder, false, exchange_.path(), steps);
    }

    // Sends a set of two files to the year folder 20052006_1 of `server`,
    // overwriting; the FTP errors told go to `errors`.
    ServerExportEnd exportTo(TestFtpServer& server, QStringList& errors) {
        // From here on access_ leads to `server`; server_ keeps running but this export does not
        // reach it. A later run() in the same test would go to `server` as well.
        access_.port = server.port();
        FtpSession session(FtpWindow::Form5, flags_, access_);
        QObject::connect(&session, &FtpSession::erreur, [&](const QString& message) { errors << message; });
        session.ouvre_connexion_ftp("127.0.0.1", server.options().user, server.options().password);
        ServerExportSteps steps;
        steps.progress = [](const QString&) {};
        steps.confirmOverwrite = [] { return true; };
        steps.prepare = [](const QString& folder) {
            return writeFile(folder + "/ecole.dbf", "e") && writeFile(folder + "/expcamp.txt", "d")
                       ? Status::success()
                       : Status::failure("w");
        };
        return envoie_export(session, "circ12", "20052006_1", false, exchange_.path(), steps).end;
    }

    TestFtpServer server_{caseInsensitive()};
    FtpServerAccess access_;
    // Shared by the sessions a test opens, so connexion_ftp can still be read here after a session
    // has ended.
    FtpFlags flags_;
    // Both the exchange folder given to the export and the place where its staging folder must not
    // be left behind.
    QTemporaryDir exchange_;
    QStringList progress_;
    // Adds up over the runs of one test; it is not reset between them.
    int overwriteQuestions_ = 0;
};

TEST_F(ServerExportTest, FirstExportMakesTheTreeAndSendsTheSetWithItsDescriptorLast) {
    const ServerExportOutcome outcome = run("20052006_2", true);
    ASSERT_EQ(outcome.end, ServerExportEnd::Sent);
    // The answer was yes, but with no year folder on the server there is nothing to overwrite and
    // the question must not come up.
    EXPECT_EQ(overwriteQuestions_, 0);
    const QString year = server_.root() + "/importe/circ12/20052006_2";
    for (const QString& name : kSetFiles) {
        EXPECT_EQ(readFile(year + "/" + name), (name + " 20052006_2").toUtf8()) << name.toStdString();
    }
    EXPECT_EQ(QDir(year).entryList(QDir::Files).size(), kSetFiles.size())
        << "NATIONAL.DBF left in the exchange folder was sent";
    // The stored files are listed in order of arrival. The descriptor must come last, so that it
    // does not stand on the server before the tables that it describes.
    const QStringList sent = server_.storedFiles();
    ASSERT_EQ(sent.size(), kSetFiles.size());
    EXPECT_EQ(sent.last(), "expcamp.txt");
    // One folder is made at a time, by its bare name, so each has to be entered before the next is
    // made: importe, then circ12, then the year.
    const QStringList made = server_.commands().filter("MKD ");
    EXPECT_EQ(made, (QStringList{"MKD importe", "MKD circ12", "MKD 20052006_2"}));
    EXPECT_TRUE(progress_.contains("Création du répertoire : 20052006_2 (Traitement long)"));
    EXPECT_TRUE(progress_.contains("Copie de : krp.dbf"));
    // The progress texts are shown to the user, so the password must not slip into one of them.
    for (const QString& text : progress_) {
        EXPECT_FALSE(text.contains(server_.options().password));
    }
    EXPECT_EQ(QDir(exchange_.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList())
        << "the staging folder of the export stays behind";
    EXPECT_FALSE(flags_.connexion_ftp);
}

TEST_F(ServerExportTest, ExistingYearFolderIsOverwrittenOnlyAfterYes) {
    ASSERT_EQ(run("20052006_1", true).end, ServerExportEnd::Sent);
    const QString descriptor = server_.root() + "/importe/circ12/20052006_1/expcamp.txt";
    // A descriptor with a content of its own tells whether a later run touched it; the first run's
    // text would be the same as the third's.
    ASSERT_TRUE(writeFile(descriptor, "earlier"));
    const int storedBefore = server_.storedFiles().size();

    EXPECT_EQ(run("20052006_1", false).end, ServerExportEnd::Declined);
    // Still one after two runs: the first run found no year folder and did not ask.
    EXPECT_EQ(overwriteQuestions_, 1);
    EXPECT_EQ(server_.storedFiles().size(), storedBefore);
    EXPECT_EQ(readFile(descriptor), "earlier");

    EXPECT_EQ(run("20052006_1", true).end, ServerExportEnd::Sent);
    EXPECT_EQ(overwriteQuestions_, 2);
    EXPECT_EQ(readFile(descriptor), "expcamp.txt 20052006_1");
    const QStringList commands = server_.commands();
    // One deletion over all three runs: the first had nothing to delete, the declined one may not,
    // and the third removes the descriptor alone. The tables are replaced by renaming.
    ASSERT_EQ(commands.filter("DELE ").size(), 1) << "a declined overwrite deletes nothing";
    // The commands from the deletion on. With no STOR and all seven RNTO among them, the order is
    // fixed: upload everything under other names, delete the old descriptor, then rename.
    const QStringList afterDeletion = commands.mid(commands.indexOf("DELE expcamp.txt"));
    EXPECT_TRUE(afterDeletion.filter("STOR ").isEmpty()) << "the earlier set is withdrawn before the new one arrived";
    EXPECT_EQ(afterDeletion.filter("RNTO ").size(), kSetFiles.size())
        << "the earlier descriptor is deleted before the first file of the new set takes its name";
}

// The export again over an earlier set, cut off or refused part-way: the
// server keeps the earlier set whole (a district would take it), or holds
// the new one whole; never a table or descriptor beside files of two sets.
TEST_F(ServerExportTest, AnExportCutOffPartWayLeavesTheEarlierSetWhole) {
    struct Case {
        const char* what;
        // Chooses the pair NATIONAL.DBF and NATIONAL.DBT in the folder National instead of the
        // seven campaign files of circ12.
        bool national;
        // Bytes after which the server cuts the connection; 0 means no cut.
        qint64 abortAfterBytes;
        qint64 announcedSize;  // -1: the true size of each file
        bool noRenameOver;
        bool sent;
    };
    // Each file sent weighs 20000 bytes; the listings count with them.
    const Case cases[] = {
        {"national, cut during the first file", true, 8000, -1, false, false},
        {"national, cut during the second file", true, 28000, -1, false, false},
        {"national, a file arrives short", true, 0, 100, false, false},
        {"national, sent whole", true, 0, -1, false, true},
        {"national, a server that renames only to a free name", true, 0, -1, true, true},
        {"campaign, cut during the third table", false, 48000, -1, false, false},
        {"campaign, a server that renames only to a free name", false, 0, -1, true, true},
    };
    const QByteArray newContent = QByteArray(20000, 'n');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::TestFtpServerOptions options = caseInsensitive();
        options.abortAfterBytes = c.abortAfterBytes;
        options.announcedSize = c.announcedSize;
        options.noRenameOver = c.noRenameOver;
        TestFtpServer server(options);
        ASSERT_TRUE(server.start()) << server.error().toStdString();
        const QString yearFolder = c.national ? "20052006" : "20052006_1";
        const QString year =
            server.root() + "/importe/" + (c.national ? "National" : "circ12") + "/" + yearFolder + "/";
        const QStringList names = c.national ? QStringList{"NATIONAL.DBF", "NATIONAL.DBT"} : kSetFiles;
        ASSERT_TRUE(QDir().mkpath(year));
        QTemporaryDir exchange;
        for (const QString& name : names) {
            ASSERT_TRUE(writeFile(year + name, ("earlier " + name).toUtf8()));
            ASSERT_TRUE(writeFile(exchange.filePath(name), newContent));
        }

        access_.port = server.port();
        FtpSession session(FtpWindow::Form5, flags_, access_);
        session.ouvre_connexion_ftp("127.0.0.1", server.options().user, server.options().password);
        ServerExportSteps steps;
        steps.progress = [](const QString&) {};
        steps.confirmOverwrite = [] { return true; };
        steps.prepare = [&](const QString& folder) {
            for (const QString& name : names) {
                // QFile::copy does not replace an existing file, so this also fails if the staging
                // folder handed over already holds one of the names.
                if (!QFile::copy(exchange.filePath(name), folder + "/" + name)) {
                    return Status::failure("copy");
                }
            }
            return Status::success();
        };
        const ServerExportEnd end =
            envoie_export(session, c.national ? "National" : "circ12", yearFolder, c.national, exchange.path(), steps)
                .end;

        EXPECT_EQ(end, c.sent ? ServerExportEnd::Sent : ServerExportEnd::Stopped);
        for (const QString& name : names) {
            // The same expectation for every name of the set is what rules out a mixture: all new
            // or all earlier.
            EXPECT_EQ(readFile(year + name), c.sent ? newContent : ("earlier " + name).toUtf8()) << name.toStdString();
        }
        if (c.sent) {
            // The contents alone would not show an upload left under its temporary name beside the
            // renamed files; the count does.
            EXPECT_EQ(QDir(year).entryList(QDir::Files).size(), names.size()) << "a file sent kept another name";
        }
        if (c.noRenameOver) {
            // Each file needs one successful RNTO, so a count above the number of files means that
            // at least one was refused and tried again.
            EXPECT_GT(server.commands().filter("RNTO ").size(), names.size()) << "no renaming was refused";
        }
    }
}

TEST_F(ServerExportTest, RefusedDeletionOfTheEarlierDescriptorGivesNoFileItsName) {
    TestFtpServer refusing(caseInsensitive({"DELE"}));
    ASSERT_TRUE(refusing.start());
    ASSERT_TRUE(QDir().mkpath(refusing.root() + "/importe/circ12/20052006_1"));
    // The upper-case name matters: the deletion must use the name as the server lists it, not the
    // one the export writes.
    ASSERT_TRUE(writeFile(refusing.root() + "/importe/circ12/20052006_1/EXPCAMP.TXT", "earlier"));
    QStringList errors;
    EXPECT_EQ(exportTo(refusing, errors), ServerExportEnd::Stopped);
    EXPECT_TRUE(refusing.commands().contains("DELE EXPCAMP.TXT"));
    EXPECT_TRUE(refusing.commands().filter("RNTO ").isEmpty());
    EXPECT_EQ(readFile(refusing.root() + "/importe/circ12/20052006_1/EXPCAMP.TXT"), "earlier");
    // A fatal check, because first() may not be called on an empty list.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().endsWith(":Le serveur refuse la suppression du fichier."))
        << errors.first().toStdString();
}

TEST_F(ServerExportTest, FailedPreparationSendsNothing) {
    const ServerExportOutcome outcome = run("20052006_3", true, Status::failure("La table ne peut pas être écrite."));
    EXPECT_EQ(outcome.end, ServerExportEnd::PreparationFailed);
    EXPECT_EQ(outcome.preparation.message(), "La table ne peut pas être écrite.");
    // The set had been written in full when the preparation failed, so an empty list here shows
    // that its status decides and not the presence of the files.
    EXPECT_TRUE(server_.storedFiles().isEmpty());
}

TEST_F(ServerExportTest, RefusedUploadStopsBeforeTheDescriptor) {
    TestFtpServer refusing(caseInsensitive({"STOR"}));
    ASSERT_TRUE(refusing.start());
    QStringList errors;
    EXPECT_EQ(exportTo(refusing, errors), ServerExportEnd::Stopped);
    // One attempt only: the first refusal ends the export, and the second file is not tried.
    EXPECT_EQ(refusing.commands().filter("STOR ").size(), 1);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().startsWith("Impossible d'exécuter l'exportation de la campagne."));
    EXPECT_FALSE(QFile::exists(refusing.root() + "/importe/circ12/20052006_1/expcamp.txt"));
}

}  // namespace
}  // namespace kestrane::exchange
