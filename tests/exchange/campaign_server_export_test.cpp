/*
 * Prepares campaigns inserted into the fixture's database for sending and, when that succeeds,
 * transfers the result to a local FTP server. The outcome of exporte_campagne_internet carries a
 * status and a buildSet function; send hands that function to envoie_export, which has the files
 * written through its prepare step. The tests then compare what arrived in the server's folder
 * with the inserted figures and with the local krp.dbf. The callbacks set in SetUp fill texts_ and
 * steps_, which show how far a preparation went.
 */
#include "exchange/campaign_server_export.h"

#include "dbase/dbf_table.h"
#include "exchange/server_export.h"

#include "campaign_sets/session_fixture.h"
#include "ftp_server/test_ftp_server.h"
#include "support/succeeded.h"
#include "support/test_files.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace kestrane::exchange {
namespace {

// Campaign 1: one school of one pupil a level, whose categories (narrative,
// documentary, arithmetic) are by trimester A (CE2) 1 1 3 / 2 2 2 / 1 1 1,
// D (CM1) 2 2 2 / 3 3 3 / 2 2 2, E (CM2) 2 2 2 / 4 4 4 / 1 2 3.
constexpr const char* kCampaign = R"(
INSERT INTO CAMPAGNE (NO_CAMP, LIBELLE, DATE) VALUES (1, 'Nord', '2005-11-20');
INSERT INTO OPERATION (NO_CAMP, NO_OPER, DATE, NB_ELEVE, LIBELLE) VALUES (1, 1, '2005-11-20', 3, 'Ecole : Pasteur');
INSERT INTO C_ECOLE (NO_CAMP, NO_OPER, NO_ECOLE, NOM_ECOLE, ZEP, BCD) VALUES (1, 1, 1, 'Pasteur', 0, 0);
INSERT INTO C_CLASSE (NO_CAMP, NO_OPER, NO_ECOLE, NOCLASSE, NIVEAU)
  VALUES (1, 1, 1, 1, 'CE2'), (1, 1, 1, 2, 'CM1'), (1, 1, 1, 3, 'CM2');
INSERT INTO C_ELEVE (NO_CAMP, NO_OPER, NOECOLE, NOCLASSE, NOELEVE, NOM, CSP, FRANCO, T1_EVALN, T1_EVALD, T1_EVALA,
                     T2_EVALN, T2_EVALD, T2_EVALA, T3_EVALN, T3_EVALD, T3_EVALA)
  VALUES (1, 1, 1, 1, 1, 'A', 0, 0, 1, 1, 3, 2, 2, 2, 1, 1, 1),
         (1, 1, 1, 2, 1, 'D', 0, 0, 2, 2, 2, 3, 3, 3, 2, 2, 2),
         (1, 1, 1, 3, 1, 'E', 0, 0, 2, 2, 2, 4, 4, 4, 1, 2, 3);
)";

// Campaign 2: a CE2 pupil alone, so that CM1 and CM2 have none.
constexpr const char* kCampaignWithoutCm = R"(
INSERT INTO CAMPAGNE (NO_CAMP, LIBELLE, DATE) VALUES (2, 'Sud', '2005-11-20');
INSERT INTO C_ECOLE (NO_CAMP, NO_OPER, NO_ECOLE, NOM_ECOLE, ZEP, BCD) VALUES (2, 2, 1, 'Curie', 0, 0);
INSERT INTO C_CLASSE (NO_CAMP, NO_OPER, NO_ECOLE, NOCLASSE, NIVEAU) VALUES (2, 2, 1, 1, 'CE2');
INSERT INTO C_ELEVE (NO_CAMP, NO_OPER, NOECOLE, NOCLASSE, NOELEVE, NOM, CSP, FRANCO, T1_EVALN, T1_EVALD, T1_EVALA)
  VALUES (2, 2, 1, 1, 1, 'B', 0, 0, 1, 1, 3);
)";

// The day passed to the export is also the DATE of both campaigns. The ANNEE 20052006 and the
// 20/11/2005 of expcamp.txt expected below go with it.
const QDate kToday(2005, 11, 20);

// A function, so that server_ can receive the changed options in its member initialiser.
testing::TestFtpServerOptions caseInsensitive() {
    testing::TestFtpServerOptions options;
    options.caseInsensitive = true;
    return options;
}

class CampaignServerExport : public import::testing::SessionFixture {
protected:
    void SetUp() override {
        // The base goes first because sources, which gives the database for the scripts, comes
        // from it.
        SessionFixture::SetUp();
        ASSERT_TRUE(server_.start()) << server_.error().toStdString();
        const Result<std::shared_ptr<store::Database>> db = sources.get(store::SourceId::CAMPAGNE).database();
        ASSERT_TRUE(succeeded(db));
        // Both campaigns stand in the same database for each test. The 3 records expected in
        // eleve.dbf, out of the 4 pupils inserted, show that only the requested campaign leaves.
        for (const char* script : {kCampaign, kCampaignWithoutCm}) {
            ASSERT_TRUE(succeeded((*db)->connection().executeScript(QString::fromUtf8(script))));
        }
        calls_.progressText = [this](const QString& text) { texts_ << text; };
        // Counts the calls alone; what a Progress value contains plays no part in these tests.
        calls_.progress = [this](results::TrimesterComputation::Progress) { ++steps_; };
    }

    CampaignServerExportOutcome prepare(const QString& campaign) {
        return exporte_campagne_internet(session, user, campaign, kToday, calls_);
    }

    // Sends the set that `buildSet` writes to the server, as district circ12,
    // trimester 2 of 2005-2006.
    ServerExportEnd send(const CampaignSetBuilder& buildSet) {
        FtpServerAccess access;
        access.port = server_.port();
        access.tls = platform::FtpTls::None;
        access.requestLimitSeconds = 20;
        FtpSession ftp(FtpWindow::Form5, flags_, access);
        ftp.ouvre_connexion_ftp("127.0.0.1", server_.options().user, server_.options().password);
        ServerExportSteps steps;
        steps.progress = [](const QString&) {};
        steps.confirmOverwrite = [] { return true; };
        // Holding buildSet by reference is enough, as steps does not outlive this call.
        steps.prepare = [&buildSet](const QString& folder) { return buildSet(folder, QStringLiteral("circ12")); };
        return envoie_export(ftp, QStringLiteral("circ12"), QStringLiteral("20052006_2"), false, exchange_.path(),
                             steps)
            .end;
    }

    // The path repeats the identifier and the period that send passes, so the two have to be
    // changed together.
    QString received(const QString& name) const { return server_.root() + "/importe/circ12/20052006_2/" + name; }

    testing::TestFtpServer server_{caseInsensitive()};
    FtpFlags flags_;
    QTemporaryDir exchange_;
    CampaignServerExportCalls calls_;
    QStringList texts_;
    int steps_ = 0;
};

// The preparation writes the campaign's three trimesters into KRP, and the
// set it builds reaches the server with them: krp.dbf with the figures of
// each trimester, the campaign's pupils and expcamp.txt last, naming the
// campaign by its number and the district by its identifier.
TEST_F(CampaignServerExport, SendsTheThreeTrimesterRecordsWithTheCampaign) {
    const CampaignServerExportOutcome outcome = prepare(QStringLiteral("1"));
    ASSERT_TRUE(succeeded(outcome.prepared));
    EXPECT_EQ(texts_, (QStringList{"Préparation des données Trimestre 1 en cours...",
                                   "Préparation des données Trimestre 2 en cours...",
                                   "Préparation des données Trimestre 3 en cours..."}));
    // The callback runs 39 times for each trimester, 117 times in all.
    EXPECT_EQ(steps_, 3 * 39);
    EXPECT_EQ(user.busyDepth, 0);
    EXPECT_TRUE(user.shown.isEmpty());
    EXPECT_TRUE(variables.campagne_modifiee);
    // Has to hold before going on, since send calls this function.
    ASSERT_TRUE(outcome.buildSet);

    ASSERT_EQ(send(outcome.buildSet), ServerExportEnd::Sent);

    Result<dbase::DbfTable> krp = dbase::DbfTable::open(received("krp.dbf"), dbase::DbfTable::Access::ReadOnly);
    ASSERT_TRUE(succeeded(krp));
    ASSERT_EQ(krp->recordCount(), 3);
    // Per row: ANNEE, the CE2 narrative mean, CE2 with one weak result, CM1
    // with three, CM2 with one.
    const struct {
        qint64 annee;
        double narCe2;
        qint64 ce2One;
        qint64 cm1Three;
        qint64 cm2One;
    } rows[] = {{20052006, 1, 1, 0, 0}, {20052006, 2, 0, 1, 0}, {20052006, 1, 0, 0, 1}};
    // Rows follow the trimesters. In the first, A has 1 1 3: the narrative mean of this single
    // pupil is 1, and the one 3 counts the pupil in CE2_1FB. In the second, A's narrative is 2 and
    // D has 3 3 3, hence 1 in CM1_3FB, while E's 4 4 4 does not count in CM2_1FB. In the third, E
    // has 1 2 3, hence 1 in CM2_1FB.
    for (qint64 row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        const dbase::DbfRecord record = *krp->readRecord(row);
        const auto value = [&](const char* field) { return record.values.at(krp->fieldIndex(field)); };
        const auto& expected = rows[row];
        EXPECT_EQ(value("ANNEE").toLongLong(), expected.annee);
        EXPECT_DOUBLE_EQ(value("NAR_CE2M").toDouble(), expected.narCe2);
        EXPECT_EQ(value("CE2_1FB").toLongLong(), expected.ce2One);
        EXPECT_EQ(value("CM1_3FB").toLongLong(), expected.cm1Three);
        EXPECT_EQ(value("CM2_1FB").toLongLong(), expected.cm2One);
    }
    // Equal bytes show that the transfer altered nothing and that the rows read above are also
    // those of the local table.
    EXPECT_EQ(readFile(received("krp.dbf")), readFile(variables.rep_importe + "krp.dbf"));

    Result<dbase::DbfTable> pupils = dbase::DbfTable::open(received("eleve.dbf"), dbase::DbfTable::Access::ReadOnly);
    ASSERT_TRUE(succeeded(pupils));
    EXPECT_EQ(pupils->recordCount(), 3);
    // List equality takes order into account and admits no further file: the six tables arrive by
    // name, then the descriptor.
    EXPECT_EQ(server_.storedFiles(), (QStringList{"classe.dbf", "ecole.dbf", "eleve.dbf", "item.dbf", "krp.dbf",
                                                  "valitem.dbf", "expcamp.txt"}));
    // The lines end in CR LF. Splitting at LF leaves the CR on each of them, hence the '\r' at the
    // end of the expected text.
    const QList<QByteArray> descriptor = readFile(received("expcamp.txt")).split('\n');
    ASSERT_GE(descriptor.size(), 3);
    EXPECT_EQ(descriptor.at(2), "1\tcirc12\t20/11/2005\t" + folder().toUtf8() + '\r');
}

// A campaign with a level without pupils cannot be sent: the user is told
// which trimester stopped, KRP keeps its rows and there is no set to send.
TEST_F(CampaignServerExport, ALevelWithoutPupilsStopsBeforeAnythingIsWritten) {
    const QByteArray krp = readFile(variables.rep_importe + "krp.dbf");
    // Without this, the comparison at the end could hold between two empty results.
    ASSERT_FALSE(krp.isEmpty());

    const CampaignServerExportOutcome outcome = prepare(QStringLiteral("2"));

    EXPECT_EQ(outcome.prepared.message().toStdString(),
              "Les résultats du trimestre 1 n'ont pas été enregistrés : une campagne exportée doit compter des "
              "élèves à chaque niveau. Aucun élève de CM1 ni de CM2 dans cette campagne.");
    EXPECT_FALSE(outcome.buildSet);
    // Only the first trimester is announced, so the refusal comes before the second one begins.
    EXPECT_EQ(texts_, QStringList{"Préparation des données Trimestre 1 en cours..."});
    EXPECT_EQ(readFile(variables.rep_importe + "krp.dbf"), krp);
    // The early way out has to close the busy state just as the successful one does.
    EXPECT_EQ(user.busyDepth, 0);
    EXPECT_TRUE(variables.campagne_modifiee);
}

}  // namespace
}  // namespace kestrane::exchange
