#include "exchange/national_export.h"

#include "exchange/server_export.h"
#include "platform/nocase_files.h"
#include "results/national_record.h"
#include "store/data_source.h"
#include "store/database.h"
#include "store/import_files.h"

#include "campaign_sets/session_fixture.h"
#include "ftp_server/test_ftp_server.h"
#include "results/pupil_rows.h"
#include "support/succeeded.h"
#include "support/test_files.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace kestrane::exchange {
namespace {

using results::testing::Pupil;

// One pupil a level in campaign 1, each with a category above 0 in every
// test of every trimester and no speed class: a level's mean for a test is
// its pupil's category. Categories in the order T1_EVALN .. T3_EVALA.
const QList<Pupil> kPupils = {
    {1, 0, {1, 1, 3, 2, 2, 2, 1, 1, 1}, {}},
    {1, 1, {2, 2, 2, 3, 3, 3, 2, 2, 2}, {}},
    {1, 2, {2, 2, 2, 4, 4, 4, 1, 2, 3}, {}},
};

const QStringList kComments = {"Bonne année", "Lecture plus rapide", "Moins de faibles résultats"};

// "Export national" without a window, on a delivered work folder whose
// import folder holds no national table, the exchange folder a folder of the
// test's own.
class NationalExportCommand : public import::testing::SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        ASSERT_FALSE(variables.presence_national);
        settings.exchange_folder = exchange.path();
    }

    void insertPupils(const QList<Pupil>& pupils) {
        const Result<std::shared_ptr<store::Database>> db = sources.get(store::SourceId::CAMPAGNE).database();
        ASSERT_TRUE(succeeded(db));
        ASSERT_TRUE(succeeded(results::testing::insertPupils(**db, pupils)));
    }

    NationalExportOutcome exportNational() {
        NationalExportCalls calls;
        calls.report = [this](const QString& lines) { report = lines; };
        calls.progress = [this](results::TrimesterComputation::Progress) { ++steps; };
        calls.resetProgress = [] {};
        return exporte_national(session, user, {"1", kComments, QDate(2005, 11, 20)}, calls);
    }

    QString importFile(const QString& name) const { return platform::findNoCase(variables.rep_importe, name); }

    QTemporaryDir exchange;
    QString report;
    int steps = 0;
};

// The first national export of an installation: the national table is made
// and attached, its three rows written with the comments, the pair copied to
// the exchange folder and sent in national mode into importe/National/year.
TEST_F(NationalExportCommand, MakesTheNationalTableAndItsPairIsSent) {
    insertPupils(kPupils);

    const NationalExportOutcome outcome = exportNational();

    ASSERT_TRUE(succeeded(outcome.prepared));
    EXPECT_TRUE(outcome.nationalPresent);
    EXPECT_EQ(outcome.nationalYear, "2005-2006");
    EXPECT_NE(sources.get(store::SourceId::NATIONAL).recordset(), nullptr);
    EXPECT_TRUE(importTablesOpen());
    EXPECT_TRUE(variables.campagne_modifiee);
    EXPECT_EQ(report,
              "Export des résultats nationaux...\nCalcul du Trimestre 1\nCalcul du Trimestre 2\nCalcul du "
              "Trimestre 3\nCopie du calcul sur le disque pour export vers Internet...");
    EXPECT_GT(steps, 0);
    EXPECT_TRUE(user.shown.isEmpty()) << user.shown.join(u'\n').toStdString();
    for (const QString& name : {QString("NATIONAL.DBF"), QString("NATIONAL.DBT")}) {
        EXPECT_EQ(readFile(exchange.filePath(name)), readFile(importFile(name))) << name.toStdString();
    }

    testing::TestFtpServer server;
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    FtpServerAccess access;
    access.port = server.port();
    access.tls = platform::FtpTls::None;
    access.requestLimitSeconds = 20;
    FtpFlags flags;
    FtpSession ftp(FtpWindow::Form5, flags, access);
    ftp.ouvre_connexion_ftp("127.0.0.1", server.options().user, server.options().password);
    ServerExportSteps exportSteps;
    exportSteps.progress = [](const QString&) {};
    exportSteps.confirmOverwrite = [] { return true; };
    ASSERT_EQ(envoie_export(ftp, "National", "20052006", true, exchange.path(), exportSteps).end,
              ServerExportEnd::Sent);

    const QString sent = server.root() + "/importe/National/20052006/";
    EXPECT_EQ(readFile(sent + "NATIONAL.DBT"), readFile(importFile("NATIONAL.DBT")));
    for (int trimester = 1; trimester <= 3; ++trimester) {
        const Result<results::NationalRecord> row = results::readNationalRecord(sent + "NATIONAL.DBF", trimester);
        ASSERT_TRUE(succeeded(row)) << trimester;
        for (int level = 0; level < 3; ++level) {
            for (int test = 0; test < 3; ++test) {
                EXPECT_EQ(row->means.at(level).at(test),
                          kPupils.at(level).eval.at(static_cast<std::size_t>(3 * (trimester - 1) + test)).toDouble())
                    << "trimester " << trimester << " level " << level << " test " << test;
            }
        }
        EXPECT_EQ(row->comments, kComments) << trimester;
    }
}

// A failing step of the preparation, and what the import folder held before.
struct StopCase {
    const char* what;
    qsizetype levels;      // the first levels given their pupil
    bool templateMissing;  // NATIONAL.ref renamed away
    bool tableHeld;        // the import folder holds a national table
    QString reason;
};

const QString kLevelWithoutPupils =
    "Les résultats du trimestre 1 n'ont pas été enregistrés : une campagne exportée doit compter des élèves à "
    "chaque niveau. Aucun élève de CM2 dans cette campagne.";

// Names the case in the test's output.
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.what; }

class NationalExportStop : public NationalExportCommand, public ::testing::WithParamInterface<StopCase> {};

// A step that fails stops the export before anything reaches the exchange
// folder. A national table made for it is taken away again, so that no
// national result seems present; one the installation held is kept as it was.
TEST_P(NationalExportStop, LeavesNoPairToSendAndTakesAwayOnlyTheTableItMade) {
    const StopCase& c = GetParam();
    if (c.tableHeld) {
        session.close_dbf();
        ASSERT_TRUE(succeeded(store::createNationalTable(variables.rep_travail)));
        variables.presence_national = true;
        ASSERT_TRUE(succeeded(session.importTables.init_liaison()));
        ASSERT_TRUE(succeeded(session.open_dbf()));
    }
    insertPupils(kPupils.mid(0, c.levels));
    if (c.templateMissing) {
        ASSERT_TRUE(QFile::rename(folder() + "NATIONAL.ref", folder() + "kept.ref"));
    }
    const QByteArray heldTable = readFile(importFile("NATIONAL.DBF"));

    const NationalExportOutcome outcome = exportNational();

    EXPECT_EQ(outcome.prepared.message().toStdString(), QString(c.reason).replace("{work}", folder()).toStdString());
    EXPECT_EQ(outcome.nationalPresent, c.tableHeld);
    EXPECT_EQ(variables.presence_national, c.tableHeld);
    EXPECT_EQ(outcome.nationalYear, "");
    EXPECT_EQ(readFile(importFile("NATIONAL.DBF")), heldTable);
    EXPECT_EQ(importFile("NATIONAL.DBT").isEmpty(), !c.tableHeld);
    EXPECT_EQ(sources.get(store::SourceId::NATIONAL).recordset() != nullptr, c.tableHeld);
    EXPECT_TRUE(importTablesOpen());
    EXPECT_FALSE(report.contains("Copie du calcul"));
    EXPECT_FALSE(platform::existsNoCase(exchange.path(), "NATIONAL.DBF"));
    EXPECT_TRUE(user.shown.isEmpty()) << user.shown.join(u'\n').toStdString();
    EXPECT_EQ(user.busyDepth, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, NationalExportStop,
    ::testing::Values(StopCase{"LevelWithoutPupils", 2, false, false, kLevelWithoutPupils},
                      StopCase{"NoTemplate", 3, true, false,
                               "La table des résultats nationaux ne peut pas être créée : son modèle NATIONAL.ref "
                               "est absent du dossier {work}."},
                      StopCase{"LevelWithoutPupilsTableHeld", 2, false, true, kLevelWithoutPupils}),
    [](const ::testing::TestParamInfo<StopCase>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace kestrane::exchange
