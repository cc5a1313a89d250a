#include "import/school_names.h"
#include "import/school_rows.h"

#include "dbase/dbf_table.h"
#include "school_sets/school_archive.h"
#include "store/data_source.h"
#include "store/delivered_database.h"
#include "store/engine.h"
#include "store/export_set_layout.h"
#include "support/query_values.h"
#include "support/succeeded.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

namespace kestrane::import {
namespace {

const QDate kToday(2005, 11, 20);
constexpr int kItemsPerTest = 1;
constexpr int kNamelessPupils = 2;

// One generated school, with the names it was exported under.
tools::School aSchool(const QString& nom, const QString& comm, const QString& coll, const QString& comc) {
    tools::DistrictOptions options;
    options.schools = 1;
    options.namelessPupils = kNamelessPupils;
    options.itemsPerTest = kItemsPerTest;
    tools::School school = tools::generateDistrict(options).first();
    school.nom = nom;
    school.comm = comm;
    school.coll = coll;
    school.comc = comc;
    return school;
}

// A work folder with a new BDD.MDB, opened through an engine as the main
// window opens it, and an import folder for one school's export tables.
class SchoolRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("importe")));
        ASSERT_TRUE(succeeded(store::ensureWorkDatabase(folder())));
        Result<std::shared_ptr<store::Database>> opened = engine_.openDatabase(databasePath());
        ASSERT_TRUE(succeeded(opened));
        db_ = *opened;
    }

    QString folder() const { return dir_.path() + u'/'; }
    QString databasePath() const { return folder() + QStringLiteral("BDD.MDB"); }
    QString importFolder() const { return folder() + QStringLiteral("importe/"); }

    // Writes the school's five tables into the import folder and attaches them
    // as ECOLE … VALITEM.
    void attachSchool(const tools::School& school) {
        ASSERT_TRUE(succeeded(tools::writeSchoolTables(school, importFolder(), kItemsPerTest)));
        for (const QString& file : tools::kSchoolTableFiles) {
            const QString table = file.section(u'.', 0, 0).toUpper();
            ASSERT_TRUE(succeeded(db_->attachDbaseTable(table, importFolder(), file)));
        }
    }

    void sql(const QString& text) { ASSERT_TRUE(succeeded(db_->connection().executeScript(text))); }

    // The first column of the query's rows, joined by commas.
    QString text(const QString& query) { return joinedFirstColumn(db_->connection(), query); }

    QTemporaryDir dir_;
    store::Engine engine_;
    std::shared_ptr<store::Database> db_;
};

// The rows a recorded school gave each campaign table, for campaign
// `campaign`, operation `operation` and school `school`.
QString recordedRowsQuery(int campaign, int operation, int school) {
    return QStringLiteral(
               "SELECT (SELECT COUNT(*) FROM C_ECOLE WHERE NO_CAMP = %1 AND NO_OPER = %2 AND NO_ECOLE = %3) || ':' || "
               "(SELECT COUNT(*) FROM C_CLASSE WHERE NO_CAMP = %1 AND NO_OPER = %2 AND NO_ECOLE = %3) || ':' || "
               "(SELECT COUNT(*) FROM C_ELEVE WHERE NO_CAMP = %1 AND NO_OPER = %2 AND NOECOLE = %3) || ':' || "
               "(SELECT COUNT(*) FROM C_ITEM WHERE NO_CAMP = %1 AND NO_OPER = %2 AND NOECOLE = %3) || ':' || "
               "(SELECT COUNT(*) FROM C_VALITEM WHERE NO_CAMP = %1 AND NO_OPER = %2 AND NOECOLE = %3)")
        .arg(campaign)
        .arg(operation)
        .arg(school);
}

// Each school recorded takes the next operation of all campaigns and the next
// school number of its campaign; its pupils without a name are left out,
// rows already stored keep their numbers, even those still carrying zeros.
TEST_F(SchoolRecordTest, EachSchoolTakesTheNextNumbersAndLeavesStoredRowsAlone) {
    const tools::School school = aSchool("Les Pins", "Brest", "Jean Macé", "Brest");
    attachSchool(school);
    sql("INSERT INTO OPERATION (NO_CAMP, NO_OPER) VALUES (1, 4), (2, 7);"
        "INSERT INTO C_ECOLE (NO_CAMP, NO_OPER, NO_ECOLE, NOM_ECOLE) VALUES (1, 4, 1, 'Autre'), (2, 7, 5, 'Loin');"
        "INSERT INTO C_ELEVE (NO_CAMP, NO_OPER, NOECOLE, NOM) VALUES (1, 0, 0, '');");
    const int pupils = school.pupilCount();
    const QString expectedRows = QStringLiteral("1:%1:%2:%3:%4")
                                     .arg(school.classes.size())
                                     .arg(pupils - kNamelessPupils)
                                     .arg(pupils * 9 * kItemsPerTest)
                                     .arg(9 * kItemsPerTest);
    const QList<std::pair<qint64, qint64>> expectedNumbers = {{8, 2}, {9, 3}};
    for (const auto& [operation, number] : expectedNumbers) {
        SCOPED_TRACE(number);
        Result<SchoolNumbers> recorded = recordSchool(*db_, 1, kToday, QStringLiteral("Ecole : Les Pins"));
        ASSERT_TRUE(succeeded(recorded));
        EXPECT_EQ(recorded->operation, operation);
        EXPECT_EQ(recorded->school, number);
        EXPECT_EQ(recorded->pupils, pupils);
        EXPECT_EQ(text(QStringLiteral("SELECT NO_CAMP || '|' || DATE || '|' || NB_ELEVE || '|' || LIBELLE "
                                      "FROM OPERATION WHERE NO_OPER = %1")
                           .arg(operation)),
                  QStringLiteral("1|2005-11-20|%1|Ecole : Les Pins").arg(pupils));
        EXPECT_EQ(text(recordedRowsQuery(1, operation, number)), expectedRows);
        EXPECT_EQ(
            text(QStringLiteral("SELECT NOM_ECOLE || '|' || NOM_COLL FROM C_ECOLE WHERE NO_ECOLE = %1").arg(number)),
            "Les Pins|Jean Macé");
    }
    EXPECT_EQ(text("SELECT NO_CAMP || ':' || NO_OPER || ':' || NO_ECOLE || ':' || NOM_ECOLE FROM C_ECOLE "
                   "WHERE NO_ECOLE IN (1, 5) ORDER BY NO_CAMP"),
              "1:4:1:Autre,2:7:5:Loin");
    EXPECT_EQ(text("SELECT COUNT(*) FROM C_ELEVE WHERE NO_OPER = 0 OR NOM IS NULL OR NOM = ''"), "1");
}

// When one of the appends fails, the operation and the rows appended before
// it are all taken back.
TEST_F(SchoolRecordTest, AFailedAppendLeavesTheCampaignAsItWas) {
    attachSchool(aSchool("Les Pins", "Brest", "Jean Macé", "Brest"));
    ASSERT_TRUE(succeeded(db_->deleteQueryDef(QStringLiteral("AJOUT_VALITEM"))));
    const Status recorded = recordSchool(*db_, 1, kToday, QStringLiteral("Ecole : Les Pins")).status();
    ASSERT_FALSE(recorded);
    EXPECT_TRUE(recorded.message().contains(u"AJOUT_VALITEM")) << recorded.message().toStdString();
    EXPECT_EQ(text("SELECT (SELECT COUNT(*) FROM OPERATION) + (SELECT COUNT(*) FROM C_ECOLE) + "
                   "(SELECT COUNT(*) FROM C_CLASSE) + (SELECT COUNT(*) FROM C_ELEVE) + (SELECT COUNT(*) FROM C_ITEM)"),
              "0");
}

// A school counts as present in its own campaign only, whatever the case of
// its letters, accented ones included; accents themselves still count.
TEST_F(SchoolRecordTest, ASchoolIsPresentUnderItsNameInAnyCase) {
    sql("INSERT INTO C_ECOLE (NO_CAMP, NO_OPER, NO_ECOLE, NOM_ECOLE) VALUES (1, 1, 1, 'École des Pins');");
    const struct {
        qint64 campaign;
        const char* name;
        bool present;
    } cases[] = {
        {1, "École des Pins", true},  {1, "ÉCOLE DES PINS", true}, {1, "école des pins", true},
        {1, "Ecole des Pins", false}, {1, "École des Pin", false}, {2, "École des Pins", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<bool> present = schoolPresent(*db_, c.campaign, QString::fromUtf8(c.name));
        ASSERT_TRUE(succeeded(present));
        EXPECT_EQ(*present, c.present) << "campaign " << c.campaign;
    }
}

QString joined(const QVariantList& values) {
    QStringList texts;
    for (const QVariant& value : values) {
        texts.append(value.toString());
    }
    return texts.join(u'|');
}

// The data source ECOLE as the main window opens it on the attached table.
class SchoolRowTest : public SchoolRecordTest {
protected:
    Status openEcole(const QString& recordSource = QStringLiteral("ECOLE")) {
        ecole_.setRecordSource(recordSource);
        ecole_.setDatabaseName(databasePath());
        ecole_.setEnabled(true);
        return ecole_.refresh(engine_);
    }

    // NOM_ECOLE, NOM_COMM, NOM_COLL and NOM_COMC as the file now holds them.
    QString namesInFile() {
        Result<dbase::DbfTable> table =
            dbase::DbfTable::open(importFolder() + QStringLiteral("ecole.dbf"), dbase::DbfTable::Access::ReadOnly);
        EXPECT_TRUE(succeeded(table));
        Result<dbase::DbfRecord> record = table ? table->readRecord(0) : Result<dbase::DbfRecord>(table.status());
        EXPECT_TRUE(succeeded(record));
        return record ? joined(record->values.mid(2, 4)) : QString();
    }

    // The same fields as the data source's current row holds them.
    QString namesInRow() {
        QVariantList values;
        for (const char* name : {"NOM_ECOLE", "NOM_COMM", "NOM_COLL", "NOM_COMC"}) {
            Result<QVariant> value = ecole_.recordset()->field(QLatin1String(name));
            EXPECT_TRUE(succeeded(value));
            values.append(value ? *value : QVariant());
        }
        return joined(values);
    }

    store::DataSource ecole_{QStringLiteral("ECOLE")};
};

// The first school row is completed and written back to the file: the typed
// name where none was given (asked with the field's width), apostrophes for
// double quotes, "Non renseigné" for an empty commune or collège.
TEST_F(SchoolRowTest, TheSchoolRowIsCompletedAndSaved) {
    const struct {
        const char* what;
        QStringList exported;  // NOM_ECOLE, NOM_COMM, NOM_COLL, NOM_COMC
        const char* typed;
        QStringList stored;
        const char* name;
        bool collegeCompleted;
    } cases[] = {
        {"complete row",
         {"Les Pins", "Brest", "Jean Macé", "Quimper"},
         "",
         {"Les Pins", "Brest", "Jean Macé", "Quimper"},
         "Les Pins",
         false},
        {"quoted name",
         {"Ecole \"Les Pins\"", "Brest", "Jean Macé", "Brest"},
         "",
         {"Ecole 'Les Pins'", "Brest", "Jean Macé", "Brest"},
         "Ecole 'Les Pins'",
         false},
        {"nothing given",
         {"", "", "", ""},
         "Jean \"Moulin\"  ",
         {"Jean 'Moulin'", "Non renseigné", "Non renseigné", "Non renseigné"},
         "Jean 'Moulin'",
         true},
        {"blank names",
         {"   ", "Brest", "  ", "Brest"},
         "Kerbrat",
         {"Kerbrat", "Brest", "Non renseigné", "Brest"},
         "Kerbrat",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(succeeded(ecole_.close()));
        attachSchool(aSchool(c.exported[0], c.exported[1], c.exported[2], c.exported[3]));
        ASSERT_TRUE(succeeded(openEcole()));
        QList<int> asked;
        const Result<SchoolRow> row = completeSchoolRow(ecole_, [&](int maxLength) {
            asked.append(maxLength);
            return QString::fromUtf8(c.typed);
        });
        ASSERT_TRUE(succeeded(row));
        EXPECT_EQ(row->name, QString::fromUtf8(c.name));
        EXPECT_EQ(row->typedName, QString::fromUtf8(c.typed));
        EXPECT_EQ(row->collegeCompleted, c.collegeCompleted);
        EXPECT_EQ(asked, qstrlen(c.typed) == 0 ? QList<int>() : QList<int>{40});
        EXPECT_EQ(namesInRow(), c.stored.join(u'|'));
        EXPECT_EQ(namesInFile(), c.stored.join(u'|'));
    }
}

// A data source that is not open, open without its table, or on an empty
// table is refused with a message, without asking for a name.
TEST_F(SchoolRowTest, AnUnopenedOrEmptyTableIsRefused) {
    attachSchool(aSchool("", "", "", ""));
    const auto complete = [&] {
        return completeSchoolRow(ecole_, [](int) {
            ADD_FAILURE() << "no name is asked";
            return QStringLiteral("Nom");
        });
    };
    const Result<SchoolRow> unopened = complete();
    ASSERT_FALSE(unopened);
    EXPECT_TRUE(unopened.message().contains(u"n'est pas ouverte")) << unopened.message().toStdString();

    ASSERT_TRUE(succeeded(openEcole(QString())));
    EXPECT_EQ(complete().message(), "La table ECOLE n'est pas ouverte.");

    ASSERT_TRUE(succeeded(ecole_.close()));
    ASSERT_TRUE(succeeded(dbase::DbfTable::create(importFolder() + QStringLiteral("ecole.dbf"), store::ecoleFields())));
    ASSERT_TRUE(succeeded(db_->attachDbaseTable(QStringLiteral("ECOLE"), importFolder(), QStringLiteral("ecole.dbf"))));
    ASSERT_TRUE(succeeded(openEcole()));
    EXPECT_EQ(complete().message(), "La table ECOLE ne contient aucune école.");
}

}  // namespace
}  // namespace kestrane::import
