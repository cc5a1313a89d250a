/*
 * Runs the import of a campaign folder from its descriptor to the merged rows, with a recording
 * user in place of the windows. A test writes a descriptor, and dBase tables where it needs them,
 * into the "set" folder, then calls the import with a function that restores the import files from
 * their templates. It then compares the outcome, the questions and messages shown, the report's
 * lines, the campaign's rows and whether the import tables are open. Together the tests cover the
 * merged, abandoned and failed endings.
 */
#include "import/campaign_import.h"

#include "import/descriptor.h"
#include "platform/nocase_files.h"
#include "store/import_files.h"

#include "session_fixture.h"
#include "set_fixture.h"
#include "support/test_files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

namespace kestrane::import {
namespace {

// A delivered work folder with a folder "set" to import from.
class CampaignImportTest : public testing::SessionFixture {
protected:
    void SetUp() override {
        // This override replaces the base fixture's SetUp, which therefore has to be called here,
        // before the work folder is used.
        SessionFixture::SetUp();
        ASSERT_TRUE(QDir(work.path()).mkpath(QStringLiteral("set")));
    }

    // Ends with a slash, so that callers can append a file name directly.
    QString setFolder() const { return work.path() + QStringLiteral("/set/"); }

    // Imports the "set" folder into campaign 1 with the fixture's own user. The restore function
    // is passed on as it is, so each test decides whether restoring works, fails or is counted.
    CampaignImportOutcome importSet(const std::function<Status()>& restore, bool chooserClosed = false) {
        const FolderChoice choice{QString(), setFolder(), QString(), chooserClosed};
        return importCampaignFolder(session, user, choice, QStringLiteral("1"), QDate(2005, 12, 1), restore);
    }
};

// The district reads Évry without spaces, although tests write it as " Évry " in the descriptor:
// the question is expected to show the trimmed name.
const QString kConfirm = QStringLiteral(
    "Confirmez|Voulez-vous importer la campagne :\nCirconscription : Évry\nCampagne : Nord\nDate export : 20/11/2005");

// A campaign set merges into the campaign as one new operation, and the
// outcome tells the window to show the campaign again.
TEST_F(CampaignImportTest, MergesTheSetIntoTheCampaign) {
    ASSERT_TRUE(writeFile(setFolder() + "EXPCAMP.TXT", descriptorBytes({"Nord", " Évry ", "20/11/2005", "/travail/"})));
    // The set's own numbers, 7 and 3, differ from the destination's on purpose: the merged rows
    // are looked for under campaign 1, so numbers copied unchanged from the set would fail the
    // checks below.
    const QVariantMap base{{"NO_CAMP", 7}, {"NO_OPER", 3}};
    // One row for each table of a set. The school's column is NO_ECOLE in ecole and classe but
    // NOECOLE in eleve, item and valitem, so a row cannot be moved from one table to another
    // unchanged.
    const QList<std::pair<const char*, QVariantMap>> rows = {
        {"ecole", {{"NO_ECOLE", 1}, {"NOM_ECOLE", "Ecole 1"}}},
        {"classe", {{"NO_ECOLE", 1}, {"NOCLASSE", 1}, {"NIVEAU", "CE2"}}},
        {"eleve", {{"NOECOLE", 1}, {"NOCLASSE", 1}, {"NOELEVE", 1}, {"NOM", "Nom"}}},
        {"item", {{"NOECOLE", 1}, {"NOCLASSE", 1}, {"NOELEVE", 1}, {"TRIM", 1}}},
        {"valitem", {{"NOECOLE", 1}, {"TRIM", 1}}},
    };
    for (const auto& [table, row] : rows) {
        QVariantMap full = base;
        full.insert(row);
        ASSERT_TRUE(testing::SetFixture::writeSetTable(setFolder(), table, {full}));
    }

    // The restore function fails on purpose: a merge is expected to succeed without it.
    EXPECT_EQ(importSet([] { return Status::failure(QStringLiteral("no restoration expected")); }),
              CampaignImportOutcome::Merged);
    // The label is made of the campaign's name and the trimmed district in brackets; the 1 after
    // the slash is the single pupil written above.
    EXPECT_EQ(query("SELECT LIBELLE || '/' || NB_ELEVE FROM OPERATION WHERE NO_CAMP = 1"), "Campagne : Nord (Évry)/1");
    // A campaign without schools numbers the merged ones from 1 + 1.
    EXPECT_EQ(query("SELECT NO_CAMP || '/' || NO_ECOLE FROM C_ECOLE"), "1/2");
    EXPECT_TRUE(variables.campagne_modifiee);
    EXPECT_EQ(user.shown, (QStringList{kConfirm, "Message|La procédure d'importation s'est déroulée avec succès !"}));
    // Only the last three lines are compared; what the report says before them is left open here.
    EXPECT_EQ(user.lines.mid(user.lines.size() - 3),
              (QStringList{"Ouverture de la Bdd", "Mise à jour de la Bdd", "Fin de la procédure !"}));
    EXPECT_EQ(user.busyDepth, 0);
    EXPECT_TRUE(importTablesOpen());
}

// One way to stop before the merge. The lines and messages are compared whole and in order, so an
// additional message fails the case just as a missing one does.
struct AbandonCase {
    const char* name;
    bool chooserClosed;
    QByteArray descriptor;  // expcamp.txt of the chosen folder; none when null
    bool answer;            // to the confirmation question
    QStringList lines;
    QStringList messages;
    bool replaced;  // the import files were erased, then restored from their templates
};

// Every way the import stops before merging: what the user reads, and that the
// import files are erased only once the user confirmed, and the import tables
// always open again.
TEST_F(CampaignImportTest, AbandonsWithItsMessagesAndLeavesTheTablesOpen) {
    const QByteArray descriptor = descriptorBytes({"Nord", " Évry ", "20/11/2005", "/travail/"});
    const QString abandon = QStringLiteral("Message|La procédure est abandonnées");
    const QString shortDescriptor =
        QStringLiteral("Le descripteur %1EXPCAMP.TXT a moins de trois lignes").arg(setFolder());
    // The size in the message is that of the descriptor written for this case: 2 << 20 = 2 *
    // 1048576 = 2097152 bytes.
    const QString largeDescriptor = QStringLiteral(
                                        "Le descripteur %1EXPCAMP.TXT est trop grand (2097152 octets) : "
                                        "un descripteur tient en quelques centaines d'octets")
                                        .arg(setFolder());
    const AbandonCase cases[] = {
        {"chooser closed", true, descriptor, true, {"Abandon de la procédure !!!"}, {abandon}, false},
        {"folder without descriptor",
         false,
         QByteArray(),
         true,
         {"Abandon de la procédure !!!"},
         {"Message|Le lecteur ne contient pas de données", abandon},
         false},
        {"descriptor of two lines",
         false,
         "exp_nom\r\n\r\n",
         true,
         {"Lecture de la disquette", shortDescriptor, "Abandon de la procédure !!!"},
         {"Message|La campagne ne peut pas être importée :\n" + shortDescriptor, abandon},
         false},
        {"descriptor of 2 MB",
         false,
         QByteArray(2 << 20, 'x'),
         true,
         {"Lecture de la disquette", largeDescriptor, "Abandon de la procédure !!!"},
         {"Message|La campagne ne peut pas être importée :\n" + largeDescriptor, abandon},
         false},
        {"answered No",
         false,
         descriptor,
         false,
         {"Lecture de la disquette", "Abandon de la procédure !!!"},
         {kConfirm, abandon},
         false},
        {"no dBase file",
         false,
         descriptor,
         true,
         {"Lecture de la disquette", "Fermeture de la Bdd", "Effacement des fichiers précédents",
          "Abandon de la procédure !!!"},
         {kConfirm, "Message|La disquette ne contient pas de données ECOLE", abandon},
         true},
    };
    // The cases share one work folder and one session, so the loop resets the user and the
    // descriptor each time and relies on the import tables being left open by the case before.
    for (const AbandonCase& c : cases) {
        SCOPED_TRACE(c.name);
        user = RecordingUser();
        user.answer = c.answer;
        // The result is not checked, because there is no descriptor to remove on the first pass or
        // after the case without one.
        QFile::remove(setFolder() + "EXPCAMP.TXT");
        // Keeps the folder from being empty, so that the case without descriptor tests a missing
        // descriptor and not an empty folder.
        ASSERT_TRUE(writeFile(setFolder() + "notes.txt", ""));
        // Null, not empty, means no file: an empty but non-null array would still write a
        // descriptor of zero bytes.
        if (!c.descriptor.isNull()) {
            ASSERT_TRUE(writeFile(setFolder() + "EXPCAMP.TXT", c.descriptor));
        }
        int restored = 0;
        bool erasedBeforeRestored = false;

        EXPECT_EQ(importSet(
                      [&] {
                          ++restored;
                          // This is the one moment when the erasure can be seen, since the copy on
                          // the next line puts the file back. The lookup ignores case, so a file
                          // named ecole.dbf counts as present too.
                          erasedBeforeRestored = !platform::existsNoCase(variables.rep_importe, "ECOLE.DBF");
                          // The templates are really copied, so that the import tables have files
                          // to open on afterwards.
                          return store::copie_fichiers_dbf(variables.rep_travail);
                      },
                      c.chooserClosed),
                  CampaignImportOutcome::Abandoned);
        EXPECT_EQ(user.lines, c.lines);
        EXPECT_EQ(user.shown, c.messages);
        EXPECT_EQ(user.busyDepth, 0);
        // Only the last case gets past the confirmation, so it alone restores, and exactly once.
        // In the others the function never runs and erasedBeforeRestored keeps its initial false.
        EXPECT_EQ(restored, c.replaced ? 1 : 0);
        EXPECT_EQ(erasedBeforeRestored, c.replaced);
        EXPECT_TRUE(importTablesOpen());
    }
}

// A user whose answers to the questions are given in turn.
class AnsweringUser : public RecordingUser {
public:
    // Takes the answers from the front of the list, and answers No once the list is empty. Each
    // question is recorded as title and text joined by a bar, the form the expected texts use, so
    // an unplanned question shows up in the comparison.
    bool question(const QString& title, const QString& text) override {
        shown << title + u'|' + text;
        return !answers.isEmpty() && answers.takeFirst();
    }
    QList<bool> answers;
};

// The set of a campaign already imported into the campaign, told by its
// operation's label (campaign and district), is imported again only in place
// of the earlier import and only when the user agrees; replacing happens with
// the merge, so a merge that fails keeps the earlier import. Each case goes
// on from the state the previous one left.
TEST_F(CampaignImportTest, ASetImportedAgainReplacesTheEarlierImportOnlyWhenTheUserAgrees) {
    ASSERT_TRUE(writeFile(setFolder() + "notes.txt", ""));
    // Writes the descriptor and the five tables again for each case, with pupils numbered from 1
    // to the given count. That count is what tells one import from another in the checks. A failed
    // ASSERT in here leaves only the lambda, and the test goes on.
    const auto writeSet = [this](const char* district, int pupils) {
        ASSERT_TRUE(writeFile(setFolder() + "expcamp.txt", descriptorBytes({"Nord", district, "20/11/2005", "/t/"})));
        const QVariantMap base{{"NO_CAMP", 7}, {"NO_OPER", 3}};
        QList<QVariantMap> eleve;
        for (int pupil = 1; pupil <= pupils; ++pupil) {
            QVariantMap row = base;
            row.insert({{"NOECOLE", 1}, {"NOCLASSE", 1}, {"NOELEVE", pupil}, {"NOM", "Nom"}});
            eleve.append(row);
        }
        const QList<std::pair<const char*, QVariantMap>> others = {
            {"ecole", {{"NO_ECOLE", 1}, {"NOM_ECOLE", "Ecole 1"}}},
            {"classe", {{"NO_ECOLE", 1}, {"NOCLASSE", 1}, {"NIVEAU", "CE2"}}},
            {"item", {{"NOECOLE", 1}, {"NOCLASSE", 1}, {"NOELEVE", 1}, {"TRIM", 1}}},
            {"valitem", {{"NOECOLE", 1}, {"TRIM", 1}}},
        };
        ASSERT_TRUE(testing::SetFixture::writeSetTable(setFolder(), "eleve", eleve));
        for (const auto& [table, row] : others) {
            QVariantMap full = base;
            full.insert(row);
            ASSERT_TRUE(testing::SetFixture::writeSetTable(setFolder(), table, {full}));
        }
    };
    const QString confirm = QStringLiteral(
        "Confirmez|Voulez-vous importer la campagne :\nCirconscription : Évry\nCampagne : Nord\nDate export : "
        "20/11/2005");
    // Builds the question for a set already imported; the argument names the operation it was
    // imported as. It goes through fromUtf8 because the texts hold non-ASCII characters such as
    // the degree sign.
    const auto alreadyImported = [](const char* operations) {
        return QStringLiteral(
                   "Campagne déjà importée|La campagne Nord de la circonscription Évry a déjà été importée "
                   "dans la campagne en cours (%1).\nVoulez-vous remplacer l'importation précédente ?\n"
                   "Si vous répondez Non, cette campagne ne sera pas importée une seconde fois.")
            .arg(QString::fromUtf8(operations));
    };
    const QString success = "Message|La procédure d'importation s'est déroulée avec succès !";
    // The text of an import given up by the user. The failure path's message has " !" at its end,
    // so the two are not interchangeable in the table below.
    const QString abandoned = "Message|La procédure est abandonnées";
    // The last two fields give the campaign's state after the case, which is also the next one's
    // starting point. The failing merge brings 4 pupils but must leave "1:3"; the next case brings
    // 4 again and must give "1:4", still under operation 1. The set from Corbeil has the same
    // campaign name but another label, so it is added as operation 2 without a question.
    const struct {
        const char* name;
        const char* district;
        int pupils;
        QList<bool> answers;
        const char* failingTable;  // a campaign table that refuses new rows, or none
        CampaignImportOutcome outcome;
        QStringList shown;
        const char* lineEnd;     // how a line of the report ends
        const char* operations;  // NO_OPER, NB_ELEVE and LIBELLE of the campaign's operations
        const char* pupilsByOperation;
    } cases[] = {
        {"first import",
         "Évry",
         3,
         {true},
         nullptr,
         CampaignImportOutcome::Merged,
         {confirm, success},
         "Fin de la procédure !",
         "1 3 Campagne : Nord (Évry)",
         "1:3"},
        {"again, answered No",
         "Évry",
         3,
         {true, false},
         nullptr,
         CampaignImportOutcome::Abandoned,
         {confirm, alreadyImported("opération N° 1"), abandoned},
         "Campagne Nord non importée : déjà importée dans la campagne (opération N° 1)",
         "1 3 Campagne : Nord (Évry)",
         "1:3"},
        {"again, answered Yes, the merge failing",
         "Évry",
         4,
         {true, true},
         "C_ELEVE",
         CampaignImportOutcome::Failed,
         {confirm, alreadyImported("opération N° 1"), "Message|Le fichier :  de la disquette est défectueux !",
          "Message|La procédure est abandonnées !"},
         " ; l'importation précédente (opération N° 1) est conservée",
         "1 3 Campagne : Nord (Évry)",
         "1:3"},
        {"again, answered Yes",
         "Évry",
         4,
         {true, true},
         nullptr,
         CampaignImportOutcome::Merged,
         {confirm, alreadyImported("opération N° 1"), success},
         "Campagne Nord : l'importation précédente (opération N° 1) a été remplacée",
         "1 4 Campagne : Nord (Évry)",
         "1:4"},
        {"the campaign of the same name from another district",
         "Corbeil",
         2,
         {true},
         nullptr,
         CampaignImportOutcome::Merged,
         {"Confirmez|Voulez-vous importer la campagne :\nCirconscription : Corbeil\nCampagne : Nord\nDate export : "
          "20/11/2005",
          success},
         "Fin de la procédure !",
         "1 4 Campagne : Nord (Évry),2 2 Campagne : Nord (Corbeil)",
         "1:4,2:2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeSet(c.district, c.pupils);
        // The trigger refuses inserts only and would let the earlier import's rows be deleted.
        // Finding those rows again after the failure therefore shows that the replacement does not
        // outlive a failed merge.
        if (c.failingTable) {
            query(
                QStringLiteral("CREATE TRIGGER refuse_rows BEFORE INSERT ON %1 BEGIN SELECT RAISE(ABORT, 'refus'); END")
                    .arg(QLatin1String(c.failingTable)));
        }
        AnsweringUser answering;
        answering.answers = c.answers;
        const FolderChoice choice{QString(), setFolder(), QString(), false};

        // Called directly and not through importSet, which would pass the fixture's user instead
        // of the one with prepared answers.
        EXPECT_EQ(importCampaignFolder(session, answering, choice, QStringLiteral("1"), QDate(2005, 12, 1),
                                       [this] { return store::copie_fichiers_dbf(variables.rep_travail); }),
                  c.outcome);
        // Has to go before the next case, whose merge would otherwise be refused as well. IF
        // EXISTS is needed because only one case creates the trigger.
        query(QStringLiteral("DROP TRIGGER IF EXISTS refuse_rows"));

        EXPECT_EQ(answering.shown, c.shown);
        // Only the end of a line is compared, so the start may vary: the failing case expects just
        // the second half of its line, from the semicolon on.
        EXPECT_TRUE(std::any_of(answering.lines.begin(), answering.lines.end(), [&c](const QString& line) {
            return line.endsWith(QString::fromUtf8(c.lineEnd));
        })) << answering.lines.join(u'\n').toStdString();
        EXPECT_EQ(query("SELECT NO_OPER || ' ' || NB_ELEVE || ' ' || LIBELLE FROM OPERATION WHERE NO_CAMP = 1 "
                        "ORDER BY NO_OPER"),
                  QString::fromUtf8(c.operations));
        // Counts the rows really present, whereas NB_ELEVE above is a stored number. The two must
        // agree, as in "1 4" and "1:4", and rows left over from a replaced import would raise this
        // count.
        EXPECT_EQ(query("SELECT NO_OPER || ':' || COUNT(*) FROM C_ELEVE GROUP BY NO_OPER ORDER BY NO_OPER"),
                  QString::fromUtf8(c.pupilsByOperation));
        EXPECT_EQ(answering.busyDepth, 0);
        EXPECT_TRUE(importTablesOpen());
    }
}

// A copy that fails sends the import to its failure path; when the import
// files cannot be restored from their templates either, that is told and the
// tables stay closed instead of being opened on missing files.
TEST_F(CampaignImportTest, ImportFilesThatCannotBeRestoredLeaveTheTablesClosed) {
    // A folder takes the place and name of the import file, so the set's ecole.dbf cannot be
    // copied there, whatever rights the test runs with.
    ASSERT_TRUE(platform::removeNoCase(variables.rep_importe, QStringLiteral("ecole.dbf")));
    ASSERT_TRUE(QDir(variables.rep_importe).mkpath(QStringLiteral("ecole.dbf")));
    ASSERT_TRUE(writeFile(setFolder() + "EXPCAMP.TXT", descriptorBytes({"Nord", "Évry", "20/11/2005", "/travail/"})));
    ASSERT_TRUE(writeFile(setFolder() + "ecole.dbf", "school"));
    const QString unrestored = QStringLiteral("Le fichier d'importation VALITEM.dbf ne peut pas être rétabli");

    // The function only reports a failure and copies nothing, so the import files are not put
    // back.
    EXPECT_EQ(importSet([&] { return Status::failure(unrestored); }), CampaignImportOutcome::Failed);
    // The first entry shown, the confirmation question, is skipped. The copy's failure and the
    // abandonment come next, and the reason the files could not be restored comes last, as it does
    // in the report.
    EXPECT_EQ(user.shown.mid(1), (QStringList{"Message|Le fichier : ecole.dbf de la disquette est défectueux !",
                                              "Message|La procédure est abandonnées !", "Message|" + unrestored}));
    EXPECT_EQ(user.lines.last(), unrestored);
    EXPECT_EQ(user.busyDepth, 0);
    EXPECT_FALSE(importTablesOpen());
}

}  // namespace
}  // namespace kestrane::import
