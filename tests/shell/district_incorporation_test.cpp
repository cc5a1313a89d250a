#include "import/district_incorporation.h"
#include "import/district_results.h"

#include "dbase/dbf_table.h"
#include "exchange/downloaded_sets.h"
#include "school_sets/district_set.h"
#include "shell/form1.h"
#include "shell/window_with_own_dialogs.h"
#include "store/database.h"
#include "support/query_values.h"
#include "support/succeeded.h"
#include "widgets/import_report_list.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace kestrane::import {
namespace {

const QString kYear = QStringLiteral("20052006_2");

// The real main window, with its messages and questions written down instead
// of shown; every question gets the answer `yes`.
class ScriptedWindow : public shell::WindowWithOwnDialogs {
public:
    using WindowWithOwnDialogs::WindowWithOwnDialogs;

    void message(const QString& title, const QString& text) override { messages << title + '|' + text; }
    bool question(const QString& title, const QString& text) override {
        messages << title + '|' + text;
        return yes && !noTo.contains(title);
    }
    std::optional<QString> askText(const QString& title, const QString& prompt) override {
        ADD_FAILURE() << "the incorporation asks for no text: " << (title + '|' + prompt).toStdString();
        return std::nullopt;
    }
    void setBusy(bool busy) override { busyDepth += busy ? 1 : -1; }

    QStringList messages;
    int busyDepth = 0;
    bool yes = true;
    QStringList noTo;  // the titles of the questions answered No
};

// The question asked before a district's earlier incorporation is replaced.
QString replaceQuestion(const QString& district, const QString& operations, const QString& trimester = "2") {
    return "Circonscription déjà incorporée|Les résultats de la circonscription " + district +
           " pour l'année 20052006, trimestre " + trimester + ", ont déjà été incorporés dans la campagne en cours (" +
           operations +
           ").\nVoulez-vous remplacer l'incorporation précédente ?\nSi vous répondez Non, cette circonscription ne "
           "sera pas incorporée une seconde fois.";
}

// The real main window in a delivered work folder holding the campaign "Est"
// (number 3, schools 4 and 2), with district sets written into its exchange
// tree ResuKRP/<district>/<year folder>/.
class DistrictIncorporation : public ::testing::Test {
protected:
    void SetUp() override {
        const QDir delivered(QStringLiteral(KESTRANE_DELIVERED_DIR));
        for (const QString& name : delivered.entryList(QDir::Files)) {
            ASSERT_TRUE(QFile::copy(delivered.filePath(name), QDir(work.path()).filePath(name)));
        }
        {
            Result<std::shared_ptr<store::Database>> bdd = store::Database::open(work.filePath("BDD.MDB"));
            ASSERT_TRUE(bdd);
            ASSERT_TRUE((*bdd)->connection().executeScript(
                "INSERT INTO CAMPAGNE (NO_CAMP, LIBELLE, DATE) VALUES (3, 'Est', '2005-09-12');"
                "INSERT INTO OPERATION (NO_CAMP, NO_OPER, DATE, NB_ELEVE, LIBELLE) VALUES (3, 4, '2005-09-12', 0, "
                "'Ecole : Zola');"
                "INSERT INTO C_ECOLE (NO_CAMP, NO_OPER, NO_ECOLE, NOM_ECOLE) VALUES (3, 4, 4, 'Zola'), "
                "(3, 4, 2, 'Hugo');"));
        }
        previous = QDir::currentPath();
        QDir::setCurrent(work.path());
        settings.exchange_folder = work.filePath("_expvey");
        settings.diskette_folder = work.filePath("disquette");
        clock.setFixed(QDateTime(QDate(2006, 3, 20), QTime(10, 0)));
        window = std::make_unique<shell::Form1>(settings, clock);
        window->show();
        QApplication::processEvents();
        scripted = std::make_unique<ScriptedWindow>(*window->findChild<widgets::ImportReportList*>("List4"));
        calls.chooseYearAndTrimester = [this] {
            ++asked;
            return std::optional(answer);
        };
        calls.districtSets = [this](const QString& yearFolder) {
            const exchange::ExchangeFolder exchange(settings.exchange_folder);
            QList<DistrictSetFolder> sets;
            for (const QString& district : exchange::resuKrpDistricts(exchange)) {
                sets.append({district, exchange::downloadedSetFolder(exchange, district, yearFolder)});
            }
            return sets;
        };
        calls.progressMaximum = [this](int maximum) { progress << QStringLiteral("max %1").arg(maximum); };
        calls.progress = [this](int value) { progress << QString::number(value); };
        calls.campaignNumber = window->selectedCampaignNumber();
        calls.today = clock.today();
    }

    void TearDown() override {
        EXPECT_EQ(scripted->busyDepth, 0);
        scripted.reset();
        window.reset();
        QDir::setCurrent(previous);
    }

    QString setFolder(const QString& district, const QString& year = kYear) const {
        return work.filePath("_expvey/ResuKRP/" + district + '/' + year);
    }

    void writeSet(const QString& district, int campaign, int pupils, const QString& year = kYear) {
        tools::DistrictSetOptions options;
        options.seed = static_cast<quint32>(campaign);
        options.pupils = pupils;
        options.campaign = campaign;
        options.district = district;
        options.itemsPerTest = 1;
        ASSERT_TRUE(succeeded(tools::writeDistrictSet(setFolder(district, year), options)));
    }

    // The first column of the query's rows on BDD.MDB, joined by commas.
    QString sql(const QString& query) {
        Result<std::shared_ptr<store::Database>> db = window->dataSources().get(store::SourceId::CAMPAGNE).database();
        if (!db) {
            return "<no database>";
        }
        return joinedFirstColumn((*db)->connection(), query);
    }

    void execute(const QString& statements) {
        Result<std::shared_ptr<store::Database>> db = window->dataSources().get(store::SourceId::CAMPAGNE).database();
        ASSERT_TRUE(db);
        ASSERT_TRUE(succeeded((*db)->connection().executeScript(statements)));
    }

    QStringList report() { return window->findChild<widgets::ImportReportList*>(QStringLiteral("List4"))->lines(); }

    bool importTablesOpen() { return window->dataSources().get(store::SourceId::ELEVE).recordset() != nullptr; }

    IncorporationOutcome incorporate() {
        WorkSession session = window->workSession();
        session.close_dbf();
        return incorpore_circonscriptions(session, *scripted, calls);
    }

    QTemporaryDir work;
    QString previous;
    platform::InstallationSettings settings;
    platform::Clock clock;
    std::unique_ptr<shell::Form1> window;
    std::unique_ptr<ScriptedWindow> scripted;
    IncorporationCalls calls;
    QString answer = kYear;
    int asked = 0;
    QStringList progress;
};

// Three districts merged one after the other, each as one operation whose
// schools follow the campaign's last number; a district that only published
// another trimester is passed over, the report saying so, and a stray
// national file in a set folder never reaches the import folder.
TEST_F(DistrictIncorporation, MergesEveryDistrictOfTheYearFolderWithSchoolNumbersFollowingEachOther) {
    writeSet("ANGERS", 11, 40);
    writeSet("BREST", 12, 70);
    writeSet("CAEN", 13, 25);
    writeSet("DIJON", 14, 30, "20042005_1");
    QFile national(setFolder("BREST") + "/NATIONAL.DBF");
    ASSERT_TRUE(national.open(QIODevice::WriteOnly));
    national.write("pas une table");
    national.close();

    const IncorporationOutcome outcome = incorporate();

    EXPECT_EQ(outcome.merged, 3);
    EXPECT_TRUE(outcome.notMerged.isEmpty());
    EXPECT_TRUE(outcome.reopened.ok()) << outcome.reopened.message().toStdString();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(progress, (QStringList{"0", "max 4", "1", "2", "3", "4", "0"}));
    EXPECT_EQ(sql("SELECT NO_OPER || ' ' || NB_ELEVE || ' ' || LIBELLE FROM OPERATION WHERE NO_CAMP = 3 "
                  "ORDER BY NO_OPER"),
              "4 0 Ecole : Zola,5 40 Campagne : 11 (ANGERS, 20052006_2),6 70 Campagne : 12 (BREST, 20052006_2),"
              "7 25 Campagne : 13 (CAEN, 20052006_2)");
    // Each district's schools start one above the offset: the last number + 1.
    const QString schools =
        sql("SELECT NO_OPER || ':' || MIN(NO_ECOLE) || '-' || MAX(NO_ECOLE) || '/' || COUNT(*) FROM C_ECOLE "
            "WHERE NO_CAMP = 3 GROUP BY NO_OPER ORDER BY NO_OPER");
    const QStringList perOperation = schools.split(',');
    ASSERT_EQ(perOperation.size(), 4);
    int last = 4;
    for (int i = 1; i < 4; ++i) {
        const QStringList parts = perOperation[i].split(QRegularExpression("[:/-]"));
        EXPECT_EQ(parts[1].toInt(), last + 2) << perOperation[i].toStdString();
        last = parts[2].toInt();
        EXPECT_EQ(last - parts[1].toInt() + 1, parts[3].toInt()) << perOperation[i].toStdString();
    }
    EXPECT_EQ(sql("SELECT COUNT(*) FROM C_ELEVE WHERE NO_CAMP = 3"), "135");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM C_ELEVE WHERE NO_CAMP = 0 OR NO_OPER NOT IN (5, 6, 7)"), "0");
    EXPECT_EQ(report(), (QStringList{"Mise à jour de la Bdd", "Circonscription ANGERS incorporée",
                                     "Mise à jour de la Bdd", "Circonscription BREST incorporée",
                                     "Mise à jour de la Bdd", "Circonscription CAEN incorporée",
                                     "Circonscription DIJON non incorporée : aucun résultat téléchargé pour "
                                     "20052006_2"}));
    EXPECT_FALSE(QFile::exists(work.filePath("importe/NATIONAL.DBF")));
    EXPECT_TRUE(importTablesOpen());
    EXPECT_TRUE(window->variables().campagne_modifiee);
}

// An incomplete set and a set whose merge fails are each reported in the
// import report and left out; the districts after them are merged.
TEST_F(DistrictIncorporation, ReportsAnIncompleteOrFailingDistrictAndGoesOn) {
    writeSet("ANGERS", 11, 20);
    writeSet("BREST", 12, 20);
    writeSet("CAEN", 13, 20);
    writeSet("DIJON", 14, 20);
    ASSERT_TRUE(QFile::remove(setFolder("ANGERS") + "/item.dbf"));
    QFile descriptor(setFolder("BREST") + "/expcamp.txt");
    ASSERT_TRUE(descriptor.open(QIODevice::WriteOnly | QIODevice::Truncate));
    descriptor.write("exp_nom\r\n");
    descriptor.close();

    const IncorporationOutcome outcome = incorporate();

    EXPECT_EQ(outcome.merged, 2);
    EXPECT_EQ(outcome.notMerged, (QStringList{"ANGERS", "BREST"}));
    EXPECT_TRUE(outcome.reopened.ok());
    const QStringList lines = report();
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0],
              "Circonscription ANGERS non incorporée : le fichier ITEM.DBF est absent de " + setFolder("ANGERS") + '/');
    EXPECT_TRUE(lines[1].startsWith("Circonscription BREST non incorporée : Le descripteur "))
        << lines[1].toStdString();
    EXPECT_EQ(lines.mid(2), (QStringList{"Mise à jour de la Bdd", "Circonscription CAEN incorporée",
                                         "Mise à jour de la Bdd", "Circonscription DIJON incorporée"}));
    EXPECT_EQ(sql("SELECT LIBELLE FROM OPERATION WHERE NO_CAMP = 3 ORDER BY NO_OPER"),
              "Ecole : Zola,Campagne : 13 (CAEN, 20052006_2),Campagne : 14 (DIJON, 20052006_2)");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM C_ELEVE"), "40");
    EXPECT_TRUE(importTablesOpen());
}

// Changes field `column` of the first record of the set's table `table`,
// through `change` applied to the bytes the value `value` would be written as.
void alterFirstRecord(const QString& folder, const QString& table, const QString& column, const QVariant& value,
                      const std::function<void(QByteArray&)>& change = {}) {
    Result<dbase::DbfTable> dbf = dbase::DbfTable::open(folder + '/' + table, dbase::DbfTable::Access::ReadWrite);
    ASSERT_TRUE(succeeded(dbf.status()));
    const int field = dbf->fieldIndex(column);
    ASSERT_GE(field, 0) << column.toStdString();
    Result<QByteArray> bytes = dbf->encodeValue(field, value);
    ASSERT_TRUE(succeeded(bytes.status()));
    if (change) {
        change(*bytes);
    }
    ASSERT_TRUE(succeeded(dbf->writeField(0, field, *bytes)));
}

// Puts `name` in place of the first field of the set's descriptor.
void renameSetDescriptor(const QString& folder, const QByteArray& name) {
    QFile file(folder + "/expcamp.txt");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QList<QByteArray> lines = file.readAll().split('\n');
    file.close();
    ASSERT_GE(lines.size(), 3);
    lines[2] = name + lines[2].mid(lines[2].indexOf('\t'));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(lines.join('\n'));
}

// Sets whose descriptor or tables a merge cannot take are refused before
// anything of them is merged, each named with why in the import report and
// in the closing message; a long set name is cut to what an operation label
// holds, and the district after them is merged.
TEST_F(DistrictIncorporation, RefusesHostileSetsBeforeMergingAndCutsALongName) {
    const struct {
        const char* district;
        std::function<void(const QString& folder)> alter;
        const char* why;  // empty: merged
    } cases[] = {
        {"ANGERS", [](const QString& f) { renameSetDescriptor(f, QByteArray(200000, 'x')); },
         "le champ exp_nom de son descripteur expcamp.txt compte 200000 caractères, plus que les 999 admis"},
        {"BREST", [](const QString& f) { renameSetDescriptor(f, "Campagne\x01Nord"); },
         "le champ exp_nom de son descripteur expcamp.txt contient un caractère de contrôle (code 1)"},
        {"CAEN",
         [](const QString& f) {
             alterFirstRecord(f, "ecole.dbf", "NOM_ECOLE", "Ecole Zola", [](QByteArray& b) { b[5] = '\0'; });
         },
         "la valeur de NOM_ECOLE de la ligne 1 de ecole.dbf contient un caractère de contrôle (code 0)"},
        {"DIJON", [](const QString& f) { alterFirstRecord(f, "valitem.dbf", "LIBELLE", "Lire\x1b[2J"); },
         "la valeur de LIBELLE de la ligne 1 de valitem.dbf contient un caractère de contrôle (code 27)"},
        {"EVREUX", [](const QString& f) { alterFirstRecord(f, "eleve.dbf", "NOCLASSE", -1); },
         "l'élève de la ligne 1 de eleve.dbf est dans la classe -1 de l'école 1, que classe.dbf ne contient pas"},
        {"FECAMP", [](const QString& f) { renameSetDescriptor(f, QByteArray(1000, 'x')); },
         "le champ exp_nom de son descripteur expcamp.txt compte 1000 caractères, plus que les 999 admis"},
        {"FOIX", [](const QString& f) { renameSetDescriptor(f, QByteArray(999, 'L')); }, ""},
        {"GAP", [](const QString& f) { renameSetDescriptor(f, "-12"); },
         "le numéro de campagne -12 de son descripteur expcamp.txt n'est pas valable : un numéro de campagne est un "
         "nombre entier positif"},
        {"HYERES", [](const QString& f) { renameSetDescriptor(f, "0"); },
         "le numéro de campagne 0 de son descripteur expcamp.txt n'est pas valable : un numéro de campagne est un "
         "nombre entier positif"},
        {"ISSOIRE", [](const QString& f) { renameSetDescriptor(f, "12345678901234567890"); },
         "le numéro de campagne 12345678901234567890 de son descripteur expcamp.txt est trop grand"},
    };
    int campaign = 11;
    for (const auto& c : cases) {
        writeSet(c.district, campaign++, 20);
        c.alter(setFolder(c.district));
    }

    const IncorporationOutcome outcome = incorporate();

    QStringList refused;
    QStringList lines;
    for (const auto& c : cases) {
        if (*c.why != '\0') {
            refused << c.district;
            lines << QStringLiteral(
                         "Circonscription %1 non incorporée : Les résultats de la circonscription %1 pour "
                         "20052006_2 sont refusés : %2.")
                         .arg(c.district, QString::fromUtf8(c.why));
        } else {
            lines << "Mise à jour de la Bdd" << QStringLiteral("Circonscription %1 incorporée").arg(c.district);
        }
    }
    EXPECT_EQ(outcome.notMerged, refused);
    EXPECT_EQ(outcome.merged, 1);
    EXPECT_EQ(report(), lines);
    const QString label = "Campagne : " + QString(255 - 30, 'L') + " (FOIX, 20052006_2)";
    ASSERT_EQ(label.size(), 255);
    EXPECT_EQ(sql("SELECT LIBELLE FROM OPERATION WHERE NO_CAMP = 3 ORDER BY NO_OPER"), "Ecole : Zola," + label);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM C_ELEVE"), "20");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM C_ECOLE WHERE NO_CAMP <> 3 OR NO_OPER NOT IN (4, 5)"), "0");
    EXPECT_TRUE(importTablesOpen());
}

// A set downloaded alone is merged under the district its descriptor names,
// which may be long: the district is cut in the operation label, so that the
// label fits, and the same set merged again is still recognised.
TEST_F(DistrictIncorporation, ALongDistrictFromTheDescriptorIsCutInTheLabelAndRecognisedAgain) {
    const QString district(300, u'D');
    tools::DistrictSetOptions options;
    options.seed = 11;
    options.pupils = 20;
    options.campaign = 11;
    options.district = district;
    options.itemsPerTest = 1;
    const QString label = "Campagne : 11 (" + district.left(kMaxDistrictLengthInLabel) + ", 20052006_2)";
    for (const bool again : {false, true}) {
        SCOPED_TRACE(again ? "again, replacing the first" : "first");
        WorkSession session = window->workSession();
        session.close_dbf();
        ASSERT_TRUE(succeeded(tools::writeDistrictSet(work.filePath("importe"), options)));
        scripted->messages.clear();
        const Result<DistrictSetEnd> end =
            mergeDownloadedSet(session, *scripted, window->selectedCampaignNumber(), QString(), kYear, clock.today());
        ASSERT_TRUE(end) << end.message().toStdString();
        EXPECT_EQ(*end, DistrictSetEnd::Merged);
        EXPECT_EQ(scripted->messages, again ? QStringList{replaceQuestion(district, "opération N° 5")} : QStringList());
        EXPECT_EQ(sql("SELECT NO_OPER || ' ' || LIBELLE FROM OPERATION WHERE NO_OPER > 4"), "5 " + label);
    }
    EXPECT_LE(label.size(), kMaxOperationLabelLength);
}

// The year and trimester are asked for until answered, once in a run; a
// second incorporation of the same set asks before it replaces the first.
TEST_F(DistrictIncorporation, AsksTheYearOnceAndASecondRunAsksBeforeReplacing) {
    writeSet("ANGERS", 11, 20);
    window->variables().annee_trimestre.clear();
    answer.clear();
    calls.chooseYearAndTrimester = [this] { return ++asked == 2 ? std::optional<QString>(kYear) : std::nullopt; };

    EXPECT_EQ(incorporate().merged, 1);
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(scripted->messages.isEmpty());
    EXPECT_EQ(incorporate().merged, 1);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(scripted->messages, QStringList{replaceQuestion("ANGERS", "opération N° 5")});
    EXPECT_EQ(sql("SELECT NO_OPER || ' ' || LIBELLE FROM OPERATION WHERE NO_CAMP = 3 AND NO_OPER > 4"),
              "5 Campagne : 11 (ANGERS, 20052006_2)");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM C_ELEVE GROUP BY NO_OPER ORDER BY NO_OPER"), "20");
}

// A second incorporation of sets already in the campaign: Yes replaces each
// earlier incorporation (its rows deleted, the set merged again as a new
// operation), No leaves the district out, and a replacement that fails once
// the earlier rows are deleted and part of the set appended leaves the
// earlier incorporation whole. A district merged for the first time is
// merged without a question; one already merged twice is replaced at once.
TEST_F(DistrictIncorporation, ASecondIncorporationReplacesOrSkipsTheEarlierOne) {
    struct Case {
        const char* name;
        bool yes;
        bool failing;
        QString operations;
        QString pupils;
        QStringList lines;
        QStringList notMerged;
    };
    const QString refused =
        "La base de données a refusé l'opération demandée, qui n'a pas été faite. Détail technique : panne";
    const Case cases[] = {
        {"Yes replaces",
         true,
         false,
         "4 Ecole : Zola,8 Campagne : 11 (ANGERS, 20052006_2),9 Campagne : 12 (BREST, 20052006_2),"
         "10 Campagne : 13 (CAEN, 20052006_2)",
         "8:20,9:30,10:10",
         {"Mise à jour de la Bdd",
          "Circonscription ANGERS : l'incorporation précédente (opérations N° 5, 6) a été remplacée",
          "Circonscription ANGERS incorporée", "Mise à jour de la Bdd", "Circonscription BREST incorporée",
          "Mise à jour de la Bdd", "Circonscription CAEN : l'incorporation précédente (opération N° 7) a été remplacée",
          "Circonscription CAEN incorporée"},
         {}},
        {"No skips",
         false,
         false,
         "4 Ecole : Zola,5 Campagne : 11 (ANGERS, 20052006_2),6 Campagne : 11 (ANGERS, 20052006_2),"
         "7 Campagne : 13 (CAEN, 20052006_2),8 Campagne : 12 (BREST, 20052006_2)",
         "5:20,6:20,7:10,8:30",
         {"Circonscription ANGERS non incorporée : déjà incorporée dans la campagne (opérations N° 5, 6)",
          "Mise à jour de la Bdd", "Circonscription BREST incorporée",
          "Circonscription CAEN non incorporée : déjà incorporée dans la campagne (opération N° 7)"},
         {}},
        {"a failing replacement",
         true,
         true,
         "4 Ecole : Zola,5 Campagne : 11 (ANGERS, 20052006_2),6 Campagne : 11 (ANGERS, 20052006_2),"
         "7 Campagne : 13 (CAEN, 20052006_2),8 Campagne : 12 (BREST, 20052006_2)",
         "5:20,6:20,7:10,8:30",
         {"Mise à jour de la Bdd",
          "Circonscription ANGERS non incorporée : " + refused +
              " ; l'incorporation précédente (opérations N° 5, 6) est conservée",
          "Mise à jour de la Bdd", "Circonscription BREST incorporée", "Mise à jour de la Bdd",
          "Circonscription CAEN non incorporée : " + refused +
              " ; l'incorporation précédente (opération N° 7) est conservée"},
         {"ANGERS", "CAEN"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // ANGERS twice (as a campaign filled before the question existed
        // holds it) and CAEN once; BREST's set is new to the campaign.
        writeSet("ANGERS", 11, 20);
        ASSERT_EQ(incorporate().merged, 1);
        execute("UPDATE OPERATION SET LIBELLE = 'autre' WHERE NO_OPER = 5;");
        ASSERT_EQ(incorporate().merged, 1);
        execute("UPDATE OPERATION SET LIBELLE = 'Campagne : 11 (ANGERS, 20052006_2)' WHERE NO_OPER = 5;");
        ASSERT_TRUE(QDir(work.filePath("_expvey/ResuKRP/ANGERS")).removeRecursively());
        writeSet("CAEN", 13, 10);
        ASSERT_EQ(incorporate().merged, 1);
        writeSet("ANGERS", 11, 20);
        writeSet("BREST", 12, 30);
        ASSERT_EQ(sql("SELECT COUNT(*) FROM OPERATION"), "4");
        const QString valitems = sql("SELECT COUNT(*) FROM C_VALITEM");
        if (c.failing) {
            // Fails while an earlier incorporation is deleted, not otherwise.
            execute(
                "CREATE TRIGGER panne BEFORE INSERT ON C_VALITEM WHEN (SELECT COUNT(*) FROM OPERATION WHERE "
                "NO_OPER IN (5, 6, 7)) < 3 BEGIN SELECT RAISE(ABORT, 'panne'); END;");
        }
        const qsizetype reported = report().size();
        scripted->messages.clear();
        scripted->yes = c.yes;

        const IncorporationOutcome outcome = incorporate();

        EXPECT_EQ(scripted->messages, (QStringList{replaceQuestion("ANGERS", "opérations N° 5, 6"),
                                                   replaceQuestion("CAEN", "opération N° 7")}));
        EXPECT_EQ(outcome.notMerged, c.notMerged);
        EXPECT_EQ(sql("SELECT NO_OPER || ' ' || LIBELLE FROM OPERATION ORDER BY NO_OPER"), c.operations);
        EXPECT_EQ(sql("SELECT NO_OPER || ':' || COUNT(*) FROM C_ELEVE GROUP BY NO_OPER ORDER BY NO_OPER"), c.pupils);
        EXPECT_EQ(report().mid(reported).join('\n'), c.lines.join('\n'));
        if (c.failing) {
            EXPECT_EQ(sql("SELECT COUNT(*) FROM C_VALITEM WHERE NO_OPER < 8"), valitems);
        }
        EXPECT_EQ(sql("SELECT COUNT(*) FROM C_ECOLE WHERE NO_OPER NOT IN (SELECT NO_OPER FROM OPERATION)"), "0");
        EXPECT_TRUE(importTablesOpen());

        execute(
            "DROP TRIGGER IF EXISTS panne; DELETE FROM C_ECOLE WHERE NO_OPER > 4; DELETE FROM C_CLASSE; "
            "DELETE FROM C_ELEVE; DELETE FROM C_ITEM; DELETE FROM C_VALITEM; DELETE FROM OPERATION WHERE "
            "NO_OPER > 4;");
        ASSERT_TRUE(QDir(work.filePath("_expvey")).removeRecursively());
    }
}

// An earlier incorporation is told by its label without regard to case: a
// district folder whose name has changed case since, or a label in
// capitals, is the same set; another district or year folder is not.
TEST_F(DistrictIncorporation, AnEarlierIncorporationIsRecognisedWithoutRegardToCase) {
    const struct {
        const char* folder;
        const char* label;
        bool recognised;
    } cases[] = {
        {"ANGERS", "Campagne : 11 (ANGERS, 20052006_2)", true},
        {"angers", "Campagne : 11 (ANGERS, 20052006_2)", true},
        {"ANGERS", "CAMPAGNE : 11 (Angers, 20052006_2)", true},
        {"ANGERS", "Campagne : 11 (NANGERS, 20052006_2)", false},
        {"ANGERS", "Campagne : 11 (ANGERS, 20052006_3)", false},
    };
    scripted->yes = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + " after " + c.label);
        writeSet(c.folder, 11, 20);
        execute(QStringLiteral("INSERT INTO OPERATION (NO_CAMP, NO_OPER, DATE, NB_ELEVE, LIBELLE) VALUES "
                               "(3, 5, '2006-03-01', 20, '%1');")
                    .arg(c.label));
        scripted->messages.clear();

        const IncorporationOutcome outcome = incorporate();

        EXPECT_EQ(scripted->messages,
                  c.recognised ? QStringList{replaceQuestion(c.folder, "opération N° 5")} : QStringList());
        EXPECT_EQ(outcome.merged, c.recognised ? 0 : 1);
        execute(
            "DELETE FROM C_ECOLE WHERE NO_OPER > 4; DELETE FROM C_CLASSE; DELETE FROM C_ELEVE; DELETE FROM C_ITEM; "
            "DELETE FROM C_VALITEM; DELETE FROM OPERATION WHERE NO_OPER > 4;");
        ASSERT_TRUE(QDir(work.filePath("_expvey")).removeRecursively());
    }
}

// Puts in `folder` a reception folder as a download stopped part-way, the
// program killed, leaves it: hidden, holding the files received so far.
void leaveReceptionFolder(const QString& folder) {
    ASSERT_TRUE(QDir(folder).mkpath(".reception-Xy12Zw"));
    QFile part(folder + "/.reception-Xy12Zw/ecole.dbf");
    ASSERT_TRUE(part.open(QIODevice::WriteOnly));
    part.write("début d'une table");
}

// "Incorpore dans campagne" names in the import report every district it
// takes and every one it leaves out with why; a set folder that is empty, or
// holds nothing but what a download stopped part-way left, is not taken, and
// what such a download left is removed. No success is announced when no
// district was merged.
TEST_F(DistrictIncorporation, TellsEachDistrictAndNeverASuccessWithoutAMerge) {
    const QString nothing = "ATTENTION|Aucune circonscription n'a été incorporée dans la campagne en cours.\n";
    const QString why = "Le compte rendu de l'import en donne la raison.";
    const auto empty = [this](const QString& district) {
        return "Circonscription " + district + " non incorporée : le dossier " + setFolder(district) +
               "/ ne contient aucun fichier, son téléchargement n'a pas abouti";
    };
    const struct {
        const char* name;
        std::function<void()> prepare;
        QStringList messages;
        QStringList lines;
        bool changed;
    } cases[] = {
        {"no exchange tree",
         [] {},
         {nothing + why},
         {"Aucune circonscription n'a de résultats téléchargés", "Aucune circonscription n'a été incorporée"},
         false},
        {"an empty folder, a stopped download and another trimester",
         [&] {
             ASSERT_TRUE(QDir().mkpath(setFolder("ANGERS")));
             leaveReceptionFolder(setFolder("BREST"));
             writeSet("CAEN", 13, 20, "20042005_1");
         },
         {nothing + "Ces circonscriptions n'ont pas pu l'être : ANGERS, BREST\n" + why},
         {empty("ANGERS"), empty("BREST"),
          "Circonscription CAEN non incorporée : aucun résultat téléchargé pour 20052006_2",
          "Aucune circonscription n'a été incorporée"},
         false},
        {"a stopped download beside a set",
         [&] {
             leaveReceptionFolder(setFolder("BREST"));
             writeSet("DIJON", 14, 20);
         },
         {"ATTENTION|L'importation est terminée, mais ces circonscriptions n'ont pas été incorporées :\nBREST\n" + why},
         {empty("BREST"), "Mise à jour de la Bdd", "Circonscription DIJON incorporée"},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        leaveReceptionFolder(work.filePath("importe"));
        scripted->messages.clear();
        const qsizetype reported = report().size();
        DistrictResultsCalls results;
        results.incorporation = calls;
        WorkSession session = window->workSession();

        const DistrictResultsOutcome outcome = incorpore_dans_campagne(session, *scripted, results);

        EXPECT_EQ(scripted->messages, c.messages);
        EXPECT_EQ(report().mid(reported), c.lines + QStringList{"Fin de la procédure !"});
        EXPECT_EQ(outcome.campaignChanged, c.changed);
        EXPECT_FALSE(QFileInfo::exists(setFolder("BREST") + "/.reception-Xy12Zw"));
        EXPECT_FALSE(QFileInfo::exists(work.filePath("importe/.reception-Xy12Zw")));
        EXPECT_TRUE(importTablesOpen());
        QDir(work.filePath("_expvey")).removeRecursively();
    }
    EXPECT_EQ(sql("SELECT LIBELLE FROM OPERATION WHERE NO_OPER > 4"), "Campagne : 14 (DIJON, 20052006_2)");
}

// "Importe tous les KRP" shows the campaign again when a district was merged,
// whatever becomes of the districts after it: refused, or left out as
// incorporated before.
TEST_F(DistrictIncorporation, EveryDistrictDownloadMarksTheCampaignChangedWhenOneWasMerged) {
    const QString incorporatedBefore =
        "INSERT INTO OPERATION (NO_CAMP, NO_OPER, DATE, NB_ELEVE, LIBELLE) VALUES "
        "(3, 5, '2006-03-01', 20, 'Campagne : %1 (%2, 20052006_2)');";
    const struct {
        const char* name;
        std::function<void()> prepare;
        bool changed;
        const char* operations;  // the campaign's operations afterwards
    } cases[] = {
        {"the second refused", [this] { ASSERT_TRUE(QFile::remove(setFolder("BREST") + "/krp.dbf")); }, true,
         "Campagne : 11 (ANGERS, 20052006_2)"},
        {"the second incorporated before and kept", [&] { execute(incorporatedBefore.arg("12", "BREST")); }, true,
         "Campagne : 12 (BREST, 20052006_2),Campagne : 11 (ANGERS, 20052006_2)"},
        {"the first incorporated before and kept, the second refused",
         [&] {
             execute(incorporatedBefore.arg("11", "ANGERS"));
             ASSERT_TRUE(QFile::remove(setFolder("BREST") + "/krp.dbf"));
         },
         false, "Campagne : 11 (ANGERS, 20052006_2)"},
    };
    scripted->noTo = QStringList{"Circonscription déjà incorporée"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeSet("ANGERS", 11, 20);
        writeSet("BREST", 12, 20);
        c.prepare();
        DistrictResultsCalls results;
        results.showServerImport = [this](bool, const std::function<void()>&) {
            window->variables().annee_trimestre = kYear;
            return ServerImportAnswer{.abandon_dialogue = false, .import_tous = true};
        };
        results.incorporation = calls;
        WorkSession session = window->workSession();

        EXPECT_EQ(importe_krp_dans_campagne(session, *scripted, results).campaignChanged, c.changed);
        EXPECT_EQ(sql("SELECT LIBELLE FROM OPERATION WHERE NO_OPER > 4 ORDER BY NO_OPER"), c.operations);
        execute(
            "DELETE FROM C_ECOLE WHERE NO_OPER > 4; DELETE FROM C_CLASSE; DELETE FROM C_ELEVE; DELETE FROM C_ITEM; "
            "DELETE FROM C_VALITEM; DELETE FROM OPERATION WHERE NO_OPER > 4;");
        ASSERT_TRUE(QDir(work.filePath("_expvey")).removeRecursively());
    }
}

// Without an exchange tree nothing is merged and the tables are open again.
TEST_F(DistrictIncorporation, WithoutExchangeTreeMergesNothing) {
    const IncorporationOutcome outcome = incorporate();
    EXPECT_EQ(outcome.merged, 0);
    EXPECT_TRUE(outcome.notMerged.isEmpty());
    EXPECT_EQ(progress, (QStringList{"0", "0"}));
    EXPECT_TRUE(importTablesOpen());
    EXPECT_EQ(sql("SELECT COUNT(*) FROM OPERATION"), "1");
}

// The server import dialog's outcomes as the campaign's download sees them:
// abandoned, one district's set downloaded into the import folder, every
// district downloaded into the exchange tree with one that fails to merge,
// and the first district's set downloaded again, which replaces its first
// incorporation once the user agrees and, when the user does not, merges
// nothing and announces no success.
TEST_F(DistrictIncorporation, DownloadIntoTheCampaignEndsWithItsMessages) {
    struct Case {
        const char* name;
        std::function<ServerImportAnswer(program::ModuleVariables&)> dialog;
        QStringList messages;
        QString operations;
        bool keepEarlier = false;  // No to the question before an earlier incorporation is replaced
    };
    const QString question =
        "Importation|Vous allez IMPORTER des données venant d'INTERNET dans la campagne en cours.\nVous devez être "
        "déjà connecté à INTERNET !!!\nVoulez-vous continuer ?";
    writeSet("ANGERS", 11, 20);
    writeSet("BREST", 12, 20);
    ASSERT_TRUE(QFile::remove(setFolder("BREST") + "/krp.dbf"));
    // ANGERS's set downloaded alone into the import folder, for trimester 3.
    const auto angersAlone = [this](program::ModuleVariables& v) {
        for (const QString& name : QDir(setFolder("ANGERS")).entryList(QDir::Files)) {
            QFile::remove(work.filePath("importe/" + name));
            QFile::copy(setFolder("ANGERS") + '/' + name, work.filePath("importe/" + name));
        }
        v.annee_trimestre = "20052006_3";
        return ServerImportAnswer{.abandon_dialogue = false, .import_tous = false};
    };
    const Case cases[] = {
        {"abandoned",
         [](program::ModuleVariables&) { return ServerImportAnswer{.abandon_dialogue = true}; },
         {question, "Message|L'importation a été abadonnée !"},
         "4"},
        {"one district",
         angersAlone,
         {question, "Message|La procédure d'importation s'est déroulée avec succès !"},
         "4,5 Campagne : 11 (ANGERS, 20052006_3)"},
        {"every district",
         [](program::ModuleVariables& v) {
             v.annee_trimestre = kYear;
             return ServerImportAnswer{.abandon_dialogue = false, .import_tous = true};
         },
         {question,
          "ATTENTION|L'importation est terminée, mais ces circonscriptions n'ont pas été incorporées :\n"
          "BREST\nLe compte rendu de l'import en donne la raison."},
         "4,5 Campagne : 11 (ANGERS, 20052006_3),6 Campagne : 11 (ANGERS, 20052006_2)"},
        {"one district again, replaced",
         angersAlone,
         {question, replaceQuestion("ANGERS", "opération N° 5", "3"),
          "Message|La procédure d'importation s'est déroulée avec succès !"},
         "4,6 Campagne : 11 (ANGERS, 20052006_2),7 Campagne : 11 (ANGERS, 20052006_3)"},
        {"one district again, kept",
         angersAlone,
         {question, replaceQuestion("ANGERS", "opération N° 7", "3"),
          "Message|Aucune circonscription n'a été incorporée dans la campagne en cours.\nLe compte rendu de "
          "l'import en donne la raison."},
         "4,6 Campagne : 11 (ANGERS, 20052006_2),7 Campagne : 11 (ANGERS, 20052006_3)",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scripted->messages.clear();
        scripted->noTo = c.keepEarlier ? QStringList{"Circonscription déjà incorporée"} : QStringList();
        DistrictResultsCalls results;
        // As the dialog does, a district downloaded alone is handed over at
        // once, the dialog still open; the tables are closed again after it.
        results.showServerImport = [&](bool mode_disque, const std::function<void()>& districtDownloaded) {
            EXPECT_FALSE(importTablesOpen());
            EXPECT_FALSE(mode_disque);
            const ServerImportAnswer answer = c.dialog(window->variables());
            if (!answer.abandon_dialogue && !answer.import_tous) {
                if (!districtDownloaded) {
                    ADD_FAILURE() << "no district handed over";
                    return answer;
                }
                districtDownloaded();
                EXPECT_EQ(scripted->messages, c.messages);
                EXPECT_FALSE(importTablesOpen());
            }
            return answer;
        };
        results.incorporation = calls;
        WorkSession session = window->workSession();
        importe_krp_dans_campagne(session, *scripted, results);
        EXPECT_EQ(scripted->messages, c.messages);
        EXPECT_EQ(sql("SELECT NO_OPER || CASE WHEN NO_OPER > 4 THEN ' ' || LIBELLE ELSE '' END FROM OPERATION "
                      "ORDER BY NO_OPER"),
                  c.operations);
        EXPECT_TRUE(importTablesOpen());
    }
}

// The download to disk merges nothing: the dialog runs in disk mode with the
// import tables open, and its outcome decides the message.
TEST_F(DistrictIncorporation, DownloadToDiskMergesNothing) {
    for (const bool abandoned : {true, false}) {
        SCOPED_TRACE(abandoned ? "abandoned" : "downloaded");
        scripted->messages.clear();
        DistrictResultsCalls results;
        results.showServerImport = [&](bool mode_disque, const std::function<void()>& districtDownloaded) {
            EXPECT_FALSE(districtDownloaded);
            EXPECT_TRUE(importTablesOpen());
            EXPECT_TRUE(mode_disque);
            return ServerImportAnswer{.abandon_dialogue = abandoned};
        };
        results.incorporation = calls;
        WorkSession session = window->workSession();
        recupere_krp_sur_disque(session, *scripted, results);
        ASSERT_FALSE(scripted->messages.isEmpty());
        EXPECT_EQ(scripted->messages.first(),
                  "Export CAMPAGNE|Vous allez IMPORTER des données venant d'INTERNET sur votre disque Dur.\nVous devez "
                  "être déjà connecté à INTERNET !!!\nVoulez-vous continuer ?");
        EXPECT_EQ(scripted->messages.mid(1), (QStringList{abandoned ? "Message|L'importation a été abadonnée !"
                                                                    : "Message|La procédure d'importation s'est "
                                                                      "déroulée avec succès !"}));
        const QStringList lastLines = abandoned ? QStringList{"Récupération des données sur internet"}
                                                : QStringList{"Fin de la procédure !", "Fin de la récupération"};
        EXPECT_EQ(report().mid(report().size() - lastLines.size()), lastLines);
    }
    EXPECT_EQ(sql("SELECT COUNT(*) FROM OPERATION"), "1");
}

}  // namespace
}  // namespace kestrane::import
