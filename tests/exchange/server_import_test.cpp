/*
 * Fetches published sets from a test FTP server and compares what ends up in the local folders,
 * the outcome, the report lines and the errors told. A test starts the server, publishes files by
 * writing them below its root, opens the connection and then calls a listing or an import. The
 * tests open again before each listing or district import, while a national import goes straight
 * on from the listing of the years. The rule checked throughout is that a set replaces the
 * previous files as a whole or not at all, and that no reception folder stays behind.
 */
#include "exchange/server_import.h"

#include "dbase/dbf_header.h"
#include "dbase/dbf_table.h"
#include "exchange/server_export.h"
#include "ftp_server/test_ftp_server.h"
#include "store/export_set_layout.h"

#include "support/test_files.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

namespace kestrane::exchange {
namespace {

using testing::TestFtpServer;
using testing::TestFtpServerOptions;

// A school year and a trimester: the messages read 20052006_2 as the year 20052006 and the
// trimester 2.
const QString kYear = QStringLiteral("20052006_2");
// Ends in a slash, as the folder names are appended to it directly.
const QString kFixtures = QStringLiteral(KESTRANE_SOURCE_DIR "/tests/fixtures/national/");

// Applies `change` to default options and returns them, so that a test can set one option within
// the call to start().
template <typename Change>
TestFtpServerOptions with(Change change) {
    TestFtpServerOptions options;
    change(options);
    return options;
}

// A dBase table of one text column whose `rows` rows read `text`.
bool writeTable(const QString& path, const QString& text, int rows = 1) {
    // Makes the folder too, so publishing a set needs no preparation on the server's side.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The column is 200 characters wide whatever the text, so the size depends on the rows alone:
    // each adds 200 bytes and the deletion flag, and the header comes on top. The tests that cut a
    // transfer reckon with this.
    Result<dbase::DbfTable> table = dbase::DbfTable::create(path, {dbase::DbfField{"NOM", 'C', 200, 0}});
    // If the table could not be created the loop is skipped and the last line returns false.
    for (int row = 0; table && row < rows; ++row) {
        if (!table->appendRecord({text})) {
            return false;
        }
    }
    return table.ok();
}

QStringList sorted(QStringList names) {
    // Capitals sort before small letters, so "Circ2" comes before "circ1" in the expected lists.
    names.sort();
    return names;
}

// Every file under `folder`, as paths relative to it, sorted.
QStringList tree(const QString& folder) {
    // Folders are listed as well as files, and hidden entries too; that is how an empty folder or
    // a leftover ".reception-" folder comes to light.
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        files << QDir(folder).relativeFilePath(it.next());
    }
    files.sort();
    return files;
}

class ServerImportTest : public ::testing::Test {
protected:
    // Can be called again within a test: the server and the session are replaced, while the local
    // folder, the errors and the statuses stay. The tests that do so publish again and rely on the
    // new server having an empty root.
    void start(TestFtpServerOptions options = {}) {
        options.caseInsensitive = true;
        server_ = std::make_unique<TestFtpServer>(options);
        ASSERT_TRUE(server_->start()) << server_->error().toStdString();
        FtpServerAccess access;
        access.port = server_->port();
        access.tls = platform::FtpTls::None;
        session_ = std::make_unique<FtpSession>(FtpWindow::Form6, flags_, access);
        // Collects only what the session itself reports. A set refused after a complete transfer
        // is told through the outcome instead, so errors_ staying empty is part of several tests.
        QObject::connect(session_.get(), &FtpSession::erreur, [this](const QString& m) { errors_ << m; });
    }
    void open() { session_->ouvre_connexion_ftp("127.0.0.1", "circo", "secret"); }

    QString server(const QString& path) const { return server_->root() + "/" + path; }
    QString local(const QString& path) const { return local_.path() + "/" + path; }

    // The seven files of a district set published for kYear, each table of
    // `rows` rows naming the district; `without` is left out.
    void publish(const QString& district, int rows = 1, const QString& without = {}) {
        // Each table's text is the district and the file name, such as "circ1 krp.dbf", so the
        // content read back tells which set a file came from.
        const QString folder = server("importe/" + district + "/" + kYear + "/");
        for (const QString& name : store::kDistrictSetFiles) {
            // Leaving a file out makes an incomplete set; the other files are still published.
            if (name == without) {
                continue;
            }
            if (name.endsWith(".dbf")) {
                ASSERT_TRUE(writeTable(folder + name, district + " " + name, rows));
            } else {
                ASSERT_TRUE(writeFile(folder + name, "exp_nom\r\n" + district.toUtf8()));
            }
        }
    }

    // Writes plain text in place of tables, which no published set contains, so a file that was
    // replaced cannot be mistaken for one that was kept. `folder` must end in a slash.
    void previousSet(const QString& folder) {
        for (const QString& name : store::kDistrictSetFiles) {
            ASSERT_TRUE(writeFile(folder + name, "previous " + name.toUtf8()));
        }
    }
    void expectPreviousSet(const QString& folder) {
        for (const QString& name : store::kDistrictSetFiles) {
            EXPECT_EQ(readFile(folder + name), "previous " + name.toUtf8()) << name.toStdString();
        }
        // The seven files and nothing else, hidden entries included: a reception folder left there
        // would be the eighth.
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 7)
            << "no reception folder left";
    }

    // Declared before session_, which is given it, and so destroyed after it.
    FtpFlags flags_;
    std::unique_ptr<TestFtpServer> server_;
    std::unique_ptr<FtpSession> session_;
    // The local side of the imports; unlike the server's root it lasts through repeated calls of
    // start().
    QTemporaryDir local_;
    QStringList errors_;
    // Names statuses_, which is declared after it; this works because the lambda touches the list
    // only when it is called, once the fixture is complete.
    const StatusText status_ = [this](const QString& text) { statuses_ << text; };
    QStringList statuses_;
};

TEST_F(ServerImportTest, ListsTheDistrictsOrTheNationalYears) {
    start();
    for (const char* folder :
         {"importe/circ1", "importe/Circ2", "importe/National/20042005", "importe/National/20052006"}) {
        ASSERT_TRUE(QDir().mkpath(server(folder)));
    }
    // A plain file beside the districts must not be taken for one of them, and neither must the
    // folder National.
    ASSERT_TRUE(writeFile(server("importe/notes.txt"), "x"));
    open();
    ASSERT_EQ(listeServeur(*session_, false), ServerImportEnd::Done);
    // Sorted before comparing, because the order of the server's listing is not part of what is
    // checked.
    EXPECT_EQ(sorted(session_->noms_repertoires()), QStringList({"Circ2", "circ1"}));
    open();
    ASSERT_EQ(listeServeur(*session_, true), ServerImportEnd::Done);
    EXPECT_EQ(sorted(session_->noms_repertoires()), QStringList({"20042005", "20052006"}));
    EXPECT_TRUE(errors_.isEmpty());
}

TEST_F(ServerImportTest, WithoutImporteTheServerHasNothingToList) {
    start();
    // The server resolves names in any case, yet this folder does not count as "importe": its
    // listed name is compared as written.
    ASSERT_TRUE(QDir().mkpath(server("IMPORTE/circ1")));
    open();
    EXPECT_EQ(listeServeur(*session_, false), ServerImportEnd::ImportMissing);
    ASSERT_TRUE(QDir().rename(server("IMPORTE"), server("importe")));
    open();
    EXPECT_EQ(listeServeur(*session_, true), ServerImportEnd::ImportMissing) << "no National folder";
}

TEST_F(ServerImportTest, OneDistrictSetReplacesThePreviousFilesTogether) {
    start();
    publish("circ1");
    const QString destination = local("importe/");
    previousSet(destination);
    // Both extras must go: the name in capitals, which would otherwise stand beside the new
    // ecole.dbf, and the reception folder below. The count of seven entries after the import
    // covers the two.
    ASSERT_TRUE(writeFile(destination + "ECOLE.DBF", "an upper-case variant"));
    // A download stopped part-way, the program killed, left its reception
    // folder behind.
    ASSERT_TRUE(writeFile(destination + ".reception-Ab12Cd/ecole.dbf", "part of a table"));
    open();
    const ServerImportOutcome outcome = importeCirconscription(*session_, flags_, "circ1", kYear, destination, status_);
    ASSERT_EQ(outcome.end, ServerImportEnd::Done) << outcome.failure.message().toStdString();
    for (const QString& name : store::kDistrictSetFiles) {
        // Compared with the server's own bytes, so the check holds for a table and for the
        // descriptor alike.
        EXPECT_EQ(readFile(destination + name), readFile(server("importe/circ1/" + kYear + "/" + name)))
            << name.toStdString();
    }
    EXPECT_EQ(tree(destination).size(), 7) << tree(destination).join(' ').toStdString();
    ASSERT_FALSE(statuses_.isEmpty());
    EXPECT_EQ(statuses_.first(), "Récupération du fichier : ecole.dbf Dans le répertoire : " + destination);

    open();
    // A year folder that is not there is an outcome of its own and no error of the connection:
    // errors_ stays empty below.
    EXPECT_EQ(importeCirconscription(*session_, flags_, "circ1", "20052006_3", destination, status_).end,
              ServerImportEnd::NotPublished);
    EXPECT_TRUE(errors_.isEmpty());
}

TEST_F(ServerImportTest, AnIncompleteOrDefectiveSetLeavesThePreviousFilesWhole) {
    start();
    publish("nokrp", 1, "krp.dbf");
    publish("broken");
    // Arrives complete but cannot be read as a table, unlike the missing krp.dbf of the other
    // district. The first ends in NotKept with the reason in the outcome, the second in Stopped
    // with an error from the session.
    ASSERT_TRUE(writeFile(server("importe/broken/" + kYear + "/eleve.dbf"), "not a dBase table"));
    const QString destination = local("importe/");
    previousSet(destination);

    open();
    const ServerImportOutcome broken = importeCirconscription(*session_, flags_, "broken", kYear, destination, status_);
    EXPECT_EQ(broken.end, ServerImportEnd::NotKept);
    EXPECT_EQ(broken.failure.message(), "Le fichier eleve.dbf reçu du serveur n'est pas une table dBase lisible.");
    expectPreviousSet(destination);

    open();
    EXPECT_EQ(importeCirconscription(*session_, flags_, "nokrp", kYear, destination, status_).end,
              ServerImportEnd::Stopped);
    // One error for two failed imports: the unreadable table did not cause one.
    ASSERT_EQ(errors_.size(), 1);
    EXPECT_TRUE(errors_.first().startsWith("Impossible d'exécuter l'importation.\n")) << errors_.first().toStdString();
    expectPreviousSet(destination);
}

TEST_F(ServerImportTest, ATransferDroppedMidFileLeavesThePreviousSetWhole) {
    // eleve.dbf, the third file, is cut off half-way.
    start(with([](TestFtpServerOptions& o) { o.dropAfterBytes = 30000; }));
    // With 40 rows of 200 characters each table is larger than 8000 bytes, so the whole set does
    // not fit within the 30000 bytes the server lets through.
    publish("circ1", 40);
    ASSERT_GT(QFileInfo(server("importe/circ1/" + kYear + "/eleve.dbf")).size(), 8000);
    const QString destination = local("importe/");
    previousSet(destination);
    open();
    EXPECT_EQ(importeCirconscription(*session_, flags_, "circ1", kYear, destination, status_).end,
              ServerImportEnd::Stopped);
    // Shows that the import stopped because of the dropped connection and not for some other
    // reason.
    EXPECT_TRUE(server_->commands().contains("<dropped>"));
    EXPECT_EQ(errors_.size(), 1);
    expectPreviousSet(destination);
}

TEST_F(ServerImportTest, EveryDistrictGetsItsReportLineAndOnlyCompleteSetsAreKept) {
    start();
    publish("published");
    // The district exists and has published, but for the trimester 1; only the folder asked for is
    // missing.
    ASSERT_TRUE(QDir().mkpath(server("importe/unpublished/20052006_1")));
    publish("noitem", 1, "item.dbf");
    publish("defective");
    ASSERT_TRUE(writeFile(server("importe/defective/" + kYear + "/krp.dbf"), "x"));
    ASSERT_TRUE(QDir().mkpath(server("importe/National/20052006")));
    publish("last");
    // This district offers its first table under a name in capitals only. It must be found all the
    // same and kept locally as ecole.dbf, which the expected tree below requires.
    ASSERT_TRUE(writeFile(server("importe/last/" + kYear + "/ECOLE.DBF"),
                          readFile(server("importe/last/" + kYear + "/ecole.dbf"))));
    ASSERT_TRUE(QFile::remove(server("importe/last/" + kYear + "/ecole.dbf")));
    open();
    ASSERT_EQ(listeServeur(*session_, false), ServerImportEnd::Done);
    const QStringList districts = sorted(session_->noms_repertoires());
    // Five districts: the folder National is not among them although it lies beside them on the
    // server.
    ASSERT_EQ(districts, QStringList({"defective", "last", "noitem", "published", "unpublished"}));

    const ExchangeFolder exchange(local("_expvey"));
    // An earlier download of "published", stopped part-way, left its
    // reception folder behind.
    ASSERT_TRUE(writeFile(exchange.root() + "ResuKRP/published/" + kYear + "/.reception-Ab12Cd/ecole.dbf", "part"));
    QStringList lines;
    QStringList messages;
    int steps = 0;
    // The four callbacks are the status text, the report line, the message and the step forward.
    // Report lines and messages are kept apart because not every line has a message.
    AllDistrictsSteps callbacks{status_, [&](const QString& l) { lines << l; },
                                [&](const QString& m) { messages << m; }, [&] { ++steps; }};
    open();
    const AllDistrictsOutcome outcome = importeTousKrp(*session_, flags_, districts, kYear, exchange, callbacks);
    EXPECT_EQ(outcome.end, ServerImportEnd::Done);
    // Only the district whose set arrived and was refused is named here. The unpublished one and
    // the one without item.dbf are told by messages instead.
    EXPECT_EQ(outcome.notTaken, QStringList{"defective"});
    // One step per district whatever became of it, so that a progress display reaches its end.
    EXPECT_EQ(steps, 5);
    // The lines follow the order of the districts given. "Ok" stands only before complete sets;
    // the others give the reason in its place.
    EXPECT_EQ(lines, QStringList({"   : defective-->20052006_2 non enregistré : Le fichier krp.dbf reçu du serveur "
                                  "n'est pas une table dBase lisible.",
                                  "Ok : last-->20052006_2publié", "   : noitem-->ITEM.DBF absent",
                                  "Ok : published-->20052006_2publié", "   : unpublished-->20052006_2 Non publié"}));
    // Two messages for three failures: the defective set has its report line and its place in
    // notTaken, but no message.
    EXPECT_EQ(messages, QStringList({"Circonscription : noitem\nle fichier : ITEM.DBF n'est pas publié !",
                                     "Circonscription : unpublished\nL'année 20052006 ou le trimestre 2 n'est "
                                     "pas publié !"}));
    // The districts of which nothing was kept leave no folder behind.
    const QString set = "/" + kYear + "/";
    // tree() gives folders without a closing slash, hence chopped(1): "/20052006_2/" becomes
    // "/20052006_2". With the two districts, their year folders, twice seven files and ResuKRP
    // itself, 19 entries are expected.
    QStringList expected = {"ResuKRP/last", "ResuKRP/last" + set.chopped(1), "ResuKRP/published",
                            "ResuKRP/published" + set.chopped(1)};
    for (const QString& name : store::kDistrictSetFiles) {
        expected << "ResuKRP/last" + set + name << "ResuKRP/published" + set + name;
    }
    expected << "ResuKRP";
    expected.sort();
    // Also shows that the stale reception folder of "published" has gone, since hidden entries
    // would be listed.
    EXPECT_EQ(tree(exchange.root()), expected);
    EXPECT_EQ(readFile(exchange.root() + "ResuKRP/published" + set + "eleve.dbf"),
              readFile(server("importe/published" + set + "eleve.dbf")));
    EXPECT_TRUE(errors_.isEmpty());
    EXPECT_FALSE(flags_.connexion_ftp);
}

TEST_F(ServerImportTest, ASetSentAgainAndCutOffLeavesTheEarlierSetPublished) {
    // Each new table outweighs all the listings of the export together, so
    // that the transfer is cut off inside the third table sent, eleve.dbf.
    constexpr int kRows = 100;
    // 200 x 100 = 20000 bytes, slightly less than a real table, which has a header and a flag byte
    // per row besides. The limit below is then 2 x 20000 + 10000 = 50000: past the first two
    // tables and, as long as the listings stay small, before the end of the third.
    const qint64 tableBytes = 200 * kRows;
    start(with([&](TestFtpServerOptions& o) { o.abortAfterBytes = 2 * tableBytes + tableBytes / 2; }));
    // One row per table is enough for the earlier set; only the new one has to be heavy.
    publish("circ12");
    const QString year = server("importe/circ12/" + kYear + "/");

    FtpServerAccess access;
    access.port = server_->port();
    access.tls = platform::FtpTls::None;
    // A second session to the same server, for the sending side. It has its own list of errors, so
    // those of the export do not mix with those of the imports checked at the end.
    FtpSession sending(FtpWindow::Form5, flags_, access);
    QStringList exportErrors;
    QObject::connect(&sending, &FtpSession::erreur, [&](const QString& m) { exportErrors << m; });
    sending.ouvre_connexion_ftp("127.0.0.1", "circo", "secret");
    ServerExportSteps steps;
    steps.progress = [](const QString&) {};
    steps.confirmOverwrite = [] { return true; };
    steps.prepare = [&](const QString& folder) {
        for (const QString& name : store::kDistrictSetFiles) {
            const QString path = folder + "/" + name;
            // The new contents must not contain "circ12", because the check after the cut looks
            // for that word to recognise the earlier set.
            if (!(name.endsWith(".dbf") ? writeTable(path, "new " + name, kRows) : writeFile(path, "exp_nom\r\nnew"))) {
                return Status::failure("write");
            }
        }
        return Status::success();
    };
    const QTemporaryDir exchangeFolder;
    ASSERT_EQ(envoie_export(sending, "circ12", kYear, false, exchangeFolder.path(), steps).end,
              ServerExportEnd::Stopped);
    // Confirms that the export stopped at the cut; a limit set too high or a refused command would
    // otherwise go unnoticed.
    ASSERT_TRUE(server_->commands().contains("<aborted>"));
    EXPECT_EQ(exportErrors.size(), 1);
    for (const QString& name : store::kDistrictSetFiles) {
        EXPECT_TRUE(readFile(year + name).contains("circ12")) << name.toStdString() << " of the earlier set replaced";
    }

    const ExchangeFolder exchange(local("_expvey"));
    QStringList lines;
    AllDistrictsSteps callbacks{status_, [&](const QString& l) { lines << l; }, [](const QString&) {}, [] {}};
    open();
    // The same server is now read by both kinds of import. Whatever the export left in the year
    // folder when it was cut off must not keep the earlier set from being fetched.
    EXPECT_EQ(importeTousKrp(*session_, flags_, {"circ12"}, kYear, exchange, callbacks).end, ServerImportEnd::Done);
    EXPECT_EQ(lines, QStringList({"Ok : circ12-->" + kYear + "publié"}));
    // The folder comes with its closing slash, so the file names are appended to it as they are.
    const QString fetched = exchange.resuKrpYear("circ12", kYear);
    for (const QString& name : store::kDistrictSetFiles) {
        EXPECT_EQ(readFile(fetched + name), readFile(year + name)) << name.toStdString();
    }

    const QString destination = local("importe/");
    // Gives the import something to replace, so that Done and the new item.dbf below mean a real
    // replacement.
    previousSet(destination);
    open();
    EXPECT_EQ(importeCirconscription(*session_, flags_, "circ12", kYear, destination, status_).end,
              ServerImportEnd::Done);
    EXPECT_EQ(readFile(destination + "item.dbf"), readFile(year + "item.dbf"));
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
}

// A district folder that the server lists but will not enter (a link to a
// folder outside the account, which the server refuses whoever runs it) gets
// its report line and is named in the outcome; the districts after it go on.
TEST_F(ServerImportTest, ADistrictFolderTheServerWillNotEnterLeavesTheOthersGoingOn) {
    start();
    publish("first");
    publish("last");
    const QString outside = local("outside");
    // The year folder exists behind the link, so the district fails because the server will not
    // enter it and not because the year is unpublished.
    ASSERT_TRUE(QDir().mkpath(outside + "/" + kYear));
    ASSERT_TRUE(QFile::link(outside, server("importe/locked")));
    open();
    ASSERT_EQ(listeServeur(*session_, false), ServerImportEnd::Done);
    const QStringList districts = sorted(session_->noms_repertoires());
    // The link is listed like a folder; that it cannot be entered shows only when the import
    // tries.
    ASSERT_EQ(districts, QStringList({"first", "last", "locked"}));

    const ExchangeFolder exchange(local("_expvey"));
    QStringList lines;
    QStringList messages;
    AllDistrictsSteps callbacks{status_, [&](const QString& l) { lines << l; },
                                [&](const QString& m) { messages << m; }, [] {}};
    // The locked district is put between the two others on purpose. "last" then shows that the run
    // goes on from the right folder on the server after a refusal.
    const QStringList order = {"first", "locked", "last"};
    open();
    const AllDistrictsOutcome outcome = importeTousKrp(*session_, flags_, order, kYear, exchange, callbacks);
    EXPECT_EQ(outcome.end, ServerImportEnd::Done);
    EXPECT_EQ(outcome.notTaken, QStringList{"locked"});
    EXPECT_EQ(lines, QStringList({"Ok : first-->20052006_2publié", "   : locked-->dossier inaccessible sur le serveur",
                                  "Ok : last-->20052006_2publié"}));
    EXPECT_EQ(messages,
              QStringList{"Circonscription : locked\nle dossier de la circonscription n'est pas accessible sur le "
                          "serveur !"});
    // The refusal is told by the line, the message and notTaken; it does not count as a failure of
    // the connection.
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
    for (const QString district : {"first", "last"}) {
        EXPECT_EQ(readFile(exchange.root() + "ResuKRP/" + district + "/" + kYear + "/eleve.dbf"),
                  readFile(server("importe/" + district + "/" + kYear + "/eleve.dbf")));
    }
    EXPECT_FALSE(QFileInfo::exists(exchange.root() + "ResuKRP/locked/" + kYear));
}

// Folders that the server lists but will not enter are named from the root:
// the import of one district stops with a message naming its folder; in
// "Importe tous les KRP", a year folder gets its report line and message as
// a district's folder does, and the districts after it go on.
TEST_F(ServerImportTest, AFolderTheServerWillNotEnterIsNamed) {
    start();
    publish("first");
    publish("last");
    const QString outside = local("outside");
    ASSERT_TRUE(QDir().mkpath(outside + "/" + kYear));
    ASSERT_TRUE(QFile::link(outside, server("importe/locked")));
    ASSERT_TRUE(QDir().mkpath(server("importe/second")));
    // Here the district can be entered and only its year folder is a link, the second of the two
    // places where a refusal can occur.
    ASSERT_TRUE(QFile::link(outside + "/" + kYear, server("importe/second/" + kYear)));

    const QString destination = local("importe/");
    previousSet(destination);
    open();
    EXPECT_EQ(importeCirconscription(*session_, flags_, "locked", kYear, destination, status_).end,
              ServerImportEnd::Stopped);
    // The path is given from the root, "importe/locked", and not as the bare name last asked for,
    // so the user can tell which folder is meant.
    EXPECT_EQ(errors_, QStringList{"Impossible d'exécuter l'importation.\nUn problème avec internet est survenu, la "
                                   "procédure est abandonnée !!!\n9:Le serveur refuse l'accès au répertoire "
                                   "importe/locked."});
    expectPreviousSet(destination);

    // Drops the error expected above, so that the check for an empty list further down speaks of
    // the second import alone.
    errors_.clear();
    const ExchangeFolder exchange(local("_expvey"));
    QStringList lines;
    QStringList messages;
    AllDistrictsSteps callbacks{status_, [&](const QString& l) { lines << l; },
                                [&](const QString& m) { messages << m; }, [] {}};
    open();
    const AllDistrictsOutcome outcome =
        importeTousKrp(*session_, flags_, {"first", "second", "last"}, kYear, exchange, callbacks);
    EXPECT_EQ(outcome.end, ServerImportEnd::Done);
    EXPECT_EQ(outcome.notTaken, QStringList{"second"});
    // The line names the year folder after the arrow, where a district that cannot be entered has
    // no year in its line.
    EXPECT_EQ(lines, QStringList({"Ok : first-->20052006_2publié",
                                  "   : second-->20052006_2 dossier inaccessible sur le serveur",
                                  "Ok : last-->20052006_2publié"}));
    EXPECT_EQ(messages, QStringList{"Circonscription : second\nle dossier 20052006_2 de la circonscription n'est pas "
                                    "accessible sur le serveur !"});
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
    EXPECT_TRUE(QFileInfo::exists(exchange.root() + "ResuKRP/last/" + kYear + "/eleve.dbf"));
    EXPECT_FALSE(QFileInfo::exists(exchange.root() + "ResuKRP/second/" + kYear));
}

TEST_F(ServerImportTest, HostileNamesOfAListingNeverBecomePaths) {
    start(with([](TestFtpServerOptions& o) { o.hostileListing = true; }));
    publish("circ1");
    open();
    ASSERT_EQ(listeServeur(*session_, false), ServerImportEnd::Done);
    // The server mixes hostile names into its listing; of all of them only the real district may
    // come through.
    EXPECT_EQ(session_->noms_repertoires(), QStringList({"circ1"}));

    const ExchangeFolder exchange(local("_expvey"));
    AllDistrictsSteps callbacks{status_, [](const QString&) {}, [](const QString&) {}, [] {}};
    open();
    // U+202E turns the display of what follows it, so the name shows as "20052006" although it is
    // a different string.
    const QString turnedAround = QString("2005") + QChar(0x202E) + "6002";
    // Given to the import directly, past the filter of the listing, so the import has to check the
    // names itself. They climb out of the folder, are absolute, hold separators, a drive, a
    // wildcard or an option, or are 65 characters long. "circ1" comes last and shows that the run
    // goes on after them.
    const QStringList hostile = {"..", "../x", "/etc",       "a/b",  "a\\b", "C:", QString(65, u'x'),
                                 "*",  "-rf",  turnedAround, "circ1"};
    EXPECT_EQ(importeTousKrp(*session_, flags_, hostile, kYear, exchange, callbacks).end, ServerImportEnd::Done);
    EXPECT_EQ(QDir(exchange.root() + "ResuKRP").entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList({"circ1"}));
    // Looks one level higher as well: a name such as "../x" would have left something outside
    // ResuKRP.
    EXPECT_EQ(QDir(local_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList({"_expvey"}));
    for (const QString& command : server_->commands()) {
        // A CWD may lead only to the root, importe, circ1 or the year folder. Any other one means
        // that a hostile name was sent to the server.
        EXPECT_FALSE(command.startsWith("CWD") && !command.endsWith("circ1") && !command.endsWith("importe") &&
                     !command.endsWith(kYear) && command != "CWD /")
            << command.toStdString();
    }
}

// Adds the two local places of the national results, _expvey and importe, each holding a pair of a
// table and its memo file. The memo fields of the table point into the memo file, so the pairs
// must be replaced or kept together.
class NationalImportTest : public ServerImportTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(local("_expvey")));
        ASSERT_TRUE(QDir().mkpath(local("importe")));
    }
    void publishNational(const QString& source) {
        ASSERT_TRUE(QDir().mkpath(server("importe/National/20052006")));
        // Published in capitals though the fixtures have small letters, so the tests also cover
        // the names under which the local copies are stored.
        ASSERT_TRUE(QFile::copy(source + "national.dbf", server("importe/National/20052006/NATIONAL.DBF")));
        ASSERT_TRUE(QFile::copy(source + "national.dbt", server("importe/National/20052006/NATIONAL.DBT")));
    }
    void keepPrevious() {
        for (const QString& folder : {local("_expvey/"), local("importe/")}) {
            ASSERT_TRUE(writeFile(folder + "NATIONAL.DBF", "previous dbf"));
            ASSERT_TRUE(writeFile(folder + "NATIONAL.DBT", "previous dbt"));
        }
    }
    void expectPrevious() {
        // The names of both folders are checked, which also excludes leftovers of a broken
        // download.
        EXPECT_EQ(tree(local("_expvey")), QStringList({"NATIONAL.DBF", "NATIONAL.DBT"}));
        EXPECT_EQ(tree(local("importe")), QStringList({"NATIONAL.DBF", "NATIONAL.DBT"}));
        EXPECT_EQ(readFile(local("importe/NATIONAL.DBF")), "previous dbf");
        EXPECT_EQ(readFile(local("importe/NATIONAL.DBT")), "previous dbt");
    }
    // Lists the years and then imports over the same connection, without opening in between. A
    // listing that fails is given back as Stopped with no failure text.
    ServerImportOutcome importYear() {
        open();
        if (listeServeur(*session_, true) != ServerImportEnd::Done) {
            return {ServerImportEnd::Stopped, {}};
        }
        return importeNational(*session_, flags_, "20052006", local("_expvey"), local("importe"), status_);
    }
};

TEST_F(NationalImportTest, TheYearReplacesBothNationalPairs) {
    start();
    publishNational(kFixtures + "hand/");
    keepPrevious();
    const ServerImportOutcome outcome = importYear();
    ASSERT_EQ(outcome.end, ServerImportEnd::Done) << outcome.failure.message().toStdString();
    // The two folders spell the names differently: capitals throughout in _expvey, small
    // extensions in importe. On importe this also checks that the previous pair in capitals has
    // gone and does not stand beside the new one.
    EXPECT_EQ(tree(local("_expvey")), QStringList({"NATIONAL.DBF", "NATIONAL.DBT"}));
    EXPECT_EQ(tree(local("importe")), QStringList({"NATIONAL.dbf", "NATIONAL.dbt"}));
    EXPECT_EQ(readFile(local("importe/NATIONAL.dbf")), readFile(kFixtures + "hand/national.dbf"));
    EXPECT_EQ(readFile(local("importe/NATIONAL.dbt")), readFile(kFixtures + "hand/national.dbt"));
    EXPECT_EQ(readFile(local("_expvey/NATIONAL.DBT")), readFile(kFixtures + "hand/national.dbt"));
    // The statuses use a third spelling, and the pair is announced once although it is stored in
    // two folders.
    EXPECT_EQ(statuses_,
              QStringList({"Récupération du fichier : National.dbf", "Récupération du fichier : National.dbt"}));
    EXPECT_FALSE(flags_.connexion_ftp);
}

TEST_F(NationalImportTest, TheYearIsFetchedAfterTheServerClosedTheIdleConnection) {
    start(with([](TestFtpServerOptions& o) { o.idleTimeoutSeconds = 1; }));
    publishNational(kFixtures + "hand/");
    open();
    ASSERT_EQ(listeServeur(*session_, true), ServerImportEnd::Done);
    // Waits until the server has really closed the connection. Without this the import could start
    // in time and the test would pass without a reconnection.
    ASSERT_TRUE(server_->waitForLine("<idle timeout>"));
    const ServerImportOutcome outcome =
        importeNational(*session_, flags_, "20052006", local("_expvey"), local("importe"), status_);
    // Nothing was opened after the timeout, so the import had to connect again by itself, and
    // without an error being told.
    ASSERT_EQ(outcome.end, ServerImportEnd::Done) << outcome.failure.message().toStdString();
    EXPECT_EQ(readFile(local("importe/NATIONAL.dbf")), readFile(kFixtures + "hand/national.dbf"));
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
}

TEST_F(NationalImportTest, ABrokenOrDefectiveYearKeepsThePreviousPairs) {
    const qint64 dbfSize = QFileInfo(kFixtures + "hand/national.dbf").size();
    // The memo file, fetched second, is cut off.
    start(with([&](TestFtpServerOptions& o) { o.dropAfterBytes = dbfSize + 1000; }));
    publishNational(kFixtures + "hand/");
    keepPrevious();
    EXPECT_EQ(importYear().end, ServerImportEnd::Stopped);
    EXPECT_TRUE(server_->commands().contains("<dropped>"));
    expectPrevious();

    // A new server without a limit; the local folders still hold the previous pairs from the first
    // part, so keepPrevious() is not needed again.
    start();
    publishNational(kFixtures + "hand/");
    ASSERT_TRUE(writeFile(server("importe/National/20052006/NATIONAL.DBF"), "not a table"));
    const ServerImportOutcome defective = importYear();
    EXPECT_EQ(defective.end, ServerImportEnd::NotKept);
    EXPECT_TRUE(defective.failure.message().startsWith("Le fichier NATIONAL.DBF reçu du serveur"));
    expectPrevious();
}

// The national table `dbf` whose every memo field points to block `block`.
QByteArray withMemoPointers(QByteArray dbf, int block) {
    // The buffer serves only to read the header and is closed before the bytes are changed. A
    // header that cannot be read gives an empty array.
    QBuffer buffer(&dbf);
    dbase::DbfHeader header;
    if (!buffer.open(QIODevice::ReadOnly) || !dbase::readDbfHeader(&buffer, dbf.size(), &header)) {
        return {};
    }
    buffer.close();
    for (qint64 record = 0; record < header.recordCount; ++record) {
        for (int field = 0; field < header.fields.size(); ++field) {
            if (header.fields[field].type == 'M') {
                // A memo pointer is the block number as text, filled with spaces on the left:
                // block 99 in a field of 10 becomes eight spaces and "99".
                const QByteArray pointer = QByteArray::number(block).rightJustified(header.fields[field].length, ' ');
                // The place is the header, plus the records before this one, plus the field's
                // offset in its record. The pointer has the width of the field, so the table keeps
                // its length and the later offsets stay right.
                dbf.replace(header.headerLength + record * header.recordLength + header.offsets[field], pointer.size(),
                            pointer);
            }
        }
    }
    return dbf;
}

TEST_F(NationalImportTest, ADamagedMemoFileKeepsThePreviousPairs) {
    const QByteArray dbf = readFile(kFixtures + "hand/national.dbf");
    const QByteArray dbt = readFile(kFixtures + "hand/national.dbt");
    // The files are transferred whole in every case; the damage lies in the memo file or in
    // pointers that do not fit it. Memo blocks are 512 bytes: 700 bytes end within block 1, and
    // block 6 starts at 6 x 512 = 3072, so the last case keeps 10 bytes of its text and no end
    // mark.
    const struct {
        const char* what;
        QByteArray dbf;
        QByteArray dbt;
    } cases[] = {
        {"memo file cut at 700 bytes", dbf, dbt.left(700)},
        {"memo file without its last block", dbf, dbt.chopped(2)},
        {"memo file empty", dbf, {}},
        {"memo pointer past the end of the memo file", withMemoPointers(dbf, 99), dbt},
        {"memo cut before its end mark", withMemoPointers(dbf, 6), dbt.left(6 * 512 + 10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new server and freshly written previous pairs, so one case cannot
        // influence the next.
        start();
        ASSERT_TRUE(QDir().mkpath(server("importe/National/20052006")));
        ASSERT_TRUE(writeFile(server("importe/National/20052006/NATIONAL.DBF"), c.dbf));
        ASSERT_TRUE(writeFile(server("importe/National/20052006/NATIONAL.DBT"), c.dbt));
        keepPrevious();
        const ServerImportOutcome outcome = importYear();
        EXPECT_EQ(outcome.end, ServerImportEnd::NotKept);
        // The message must name the memo file even where the pointers in the table were changed,
        // because it is the memo file that does not hold what the table refers to.
        EXPECT_TRUE(outcome.failure.message().startsWith("Le fichier NATIONAL.DBT reçu du serveur"))
            << outcome.failure.message().toStdString();
        EXPECT_TRUE(outcome.failure.message().contains("les résultats nationaux précédents sont gardés"));
        expectPrevious();
    }
}

}  // namespace
}  // namespace kestrane::exchange
