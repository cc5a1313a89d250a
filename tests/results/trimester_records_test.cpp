/*
 * Stores the three trimesters of a campaign in a dBASE result table and reads the rows back to
 * check them. The fixture makes an empty KRP table and a national one in an import folder of its
 * own, and store() runs the storing with callbacks that log each trimester started and each
 * progress step. One test checks the figures, the comments and that the other table keeps its
 * bytes; the other checks where a run stops and which rows it has changed by then. The logs grow
 * from call to call, so each case clears them first.
 */
#include "results/trimester_records.h"

#include "dbase/dbf_table.h"
#include "pupil_database_fixture.h"
#include "store/export_set_layout.h"

#include "support/succeeded.h"
#include "support/test_files.h"

#include <gtest/gtest.h>

#include <QDir>

#include <cmath>

namespace kestrane::results {
namespace {

using Progress = TrimesterComputation::Progress;

// The day handed to every run. It falls in the school year 2005-2006, which the tests expect in
// ANNEE as 20052006.
const QDate kToday(2005, 10, 12);

// A table that does not open is reported and gives an empty list. EXPECT is used because a gtest
// ASSERT cannot stand in a function that returns a value; the callers assert the number of rows
// before they index them.
QList<dbase::DbfRecord> tableRows(const QString& path) {
    Result<dbase::DbfTable> table = dbase::DbfTable::open(path, dbase::DbfTable::Access::ReadOnly);
    EXPECT_TRUE(succeeded(table));
    QList<dbase::DbfRecord> rows;
    for (qint64 index = 0; table && index < table->recordCount(); ++index) {
        rows.append(*table->readRecord(index));
    }
    return rows;
}

class TrimesterRecordsTest : public testing::PupilDatabaseTest {
protected:
    void SetUp() override {
        PupilDatabaseTest::SetUp();
        QList<testing::Pupil> pupils = testing::threeGeneratedCampaigns();
        addPupils(pupils);
        // The closing slash matters: file names are appended to this folder as they are.
        importFolder_ = dir_.path() + QStringLiteral("/importe/");
        ASSERT_TRUE(QDir().mkpath(importFolder_));
        ASSERT_TRUE(testing::newResultTable(importFolder_ + "KRP.DBF", false));
        ASSERT_TRUE(testing::newResultTable(importFolder_ + "national.dbf", true));
    }

    // Both callbacks append to the members, so `started_` and `steps_` hold everything since they
    // were last cleared, over all trimesters of the run.
    Status store(int campaign, ResultTable table, const QStringList& comments = {}) {
        const TrimesterRecordsWork work{campaign, table, importFolder_, kToday, comments};
        return storeTrimesterRecords(
            RQU_LIBRE_, work, [this](int trimsel) { started_ << trimsel; }, [this](Progress kind) { steps_ << kind; });
    }

    QByteArray bytes(const QString& name) const { return readFile(importFolder_ + name); }

    // Every figure of `row` is the oracle's, rounded to its field's decimals.
    void expectOracleFigures(const dbase::DbfRecord& row, int campaign, int trimester) {
        SCOPED_TRACE(QStringLiteral("campaign %1, trimester %2").arg(campaign).arg(trimester).toStdString());
        const QJsonObject exact = oracleRecord(campaign, trimester, 20052006);
        // The field list is the one without comments. It serves both tables, because NATIONAL has
        // its three comments after the figures and so the same index finds the same figure.
        const QList<dbase::DbfField> fields = store::resultRecordFields(false);
        ASSERT_EQ(exact.size(), fields.size());
        for (qsizetype f = 0; f < fields.size(); ++f) {
            // Rounding moves a figure by at most half a unit of its last decimal: 0.05 for a field
            // with one decimal, 0.5 for a whole number. The added 1e-9 lets an exact half pass
            // despite floating-point error.
            const double tolerance = 0.5 * std::pow(10.0, -fields.at(f).decimals) + 1e-9;
            EXPECT_NEAR(row.values.at(f).toDouble(), exact[fields.at(f).name].toDouble(), tolerance)
                << fields.at(f).name.toStdString();
        }
    }

    QString importFolder_;
    QList<int> started_;
    QList<Progress> steps_;
};

// Each table gets the three trimesters of the campaign, with ANNEE and its
// figures, and NATIONAL the comments too; the other table is left as it was.
TEST_F(TrimesterRecordsTest, WritesTheThreeRowsIntoTheTableNamedAlone) {
    // The accented letters also show that the text comes back unchanged after being written to the
    // table and read again.
    const QStringList comments = {QStringLiteral("Année réussie"), QStringLiteral("Vitesse correcte"),
                                  QStringLiteral("À revoir")};
    // NATIONAL consists of two files, the table and the .dbt that holds its memo texts, so both
    // must stay as they were when KRP is written.
    const struct {
        ResultTable table;
        QString written;
        QStringList untouched;
    } cases[] = {{ResultTable::KRP, "KRP.DBF", {"national.dbf", "national.dbt"}},
                 {ResultTable::NATIONAL, "national.dbf", {"KRP.DBF"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written.toStdString());
        // Both tables are made anew for each case, so the rows written by the first case cannot
        // pass for those of the second.
        ASSERT_TRUE(testing::newResultTable(importFolder_ + "KRP.DBF", false));
        ASSERT_TRUE(testing::newResultTable(importFolder_ + "national.dbf", true));
        // Whole files are compared, not rows, so that a change in a table's header would be
        // noticed too.
        QList<QByteArray> before;
        for (const QString& name : c.untouched) {
            before << bytes(name);
        }
        started_.clear();
        steps_.clear();

        ASSERT_TRUE(succeeded(store(4, c.table, comments)));

        EXPECT_EQ(started_, (QList<int>{1, 2, 3}));
        // Each trimester reports the 39 steps of a whole computation, which makes 117 for the run.
        EXPECT_EQ(steps_.size(), 3 * 39);
        const QList<dbase::DbfRecord> rows = tableRows(importFolder_ + c.written);
        ASSERT_EQ(rows.size(), 3);
        for (int trimester = 1; trimester <= 3; ++trimester) {
            // Row order is trimester order: trimester 1 is in row 0.
            const dbase::DbfRecord& row = rows.at(trimester - 1);
            EXPECT_EQ(row.values.at(0).toLongLong(), 20052006);
            expectOracleFigures(row, 4, trimester);
            if (c.table == ResultTable::NATIONAL) {
                EXPECT_EQ(row.values.mid(row.values.size() - 3),
                          (QVariantList{comments.at(0), comments.at(1), comments.at(2)}));
            }
        }
        for (qsizetype u = 0; u < c.untouched.size(); ++u) {
            EXPECT_EQ(bytes(c.untouched.at(u)), before.at(u)) << c.untouched.at(u).toStdString();
        }
    }
}

// The run stops at the first trimester that cannot be computed or written,
// with a message for the user: the trimesters before it are written, that
// one and those after are not. A level without pupils stops it at the first
// trimester, computed whole.
TEST_F(TrimesterRecordsTest, StopsAtTheFirstTrimesterNotWrittenAndWritesNothingOfIt) {
    // Campaign 5 fails on its figures at trimester 1, though the table has all its rows. Campaign
    // 4 can be computed, but a table of two rows has no place for trimester 3.
    const struct {
        int campaign;
        int rows;  // of the KRP table
        int stoppedAt;
        QString message;
    } cases[] = {
        {5, 3, 1,  // no CM1 pupil
         "Les résultats du trimestre 1 n'ont pas été enregistrés : une campagne exportée doit compter des élèves "
         "à chaque niveau. Aucun élève de CM1 dans cette campagne."},
        {4, 2, 3,
         "Le fichier KRP.DBF n'a pas de ligne pour le trimestre 3.\n"
         "Les résultats du trimestre 3 n'ont pas été enregistrés dans le fichier KRP.DBF."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.campaign);
        ASSERT_TRUE(testing::newResultTable(importFolder_ + "KRP.DBF", false, c.rows));
        // The rows as newly made, against which the rows after the run are compared to tell which
        // were written.
        const QList<dbase::DbfRecord> before = tableRows(importFolder_ + "KRP.DBF");
        started_.clear();
        steps_.clear();

        const Status stopped = store(c.campaign, ResultTable::KRP);

        EXPECT_EQ(stopped.message(), c.message);
        // last() needs a list that is not empty, hence an ASSERT here.
        ASSERT_FALSE(started_.isEmpty());
        EXPECT_EQ(started_.last(), c.stoppedAt);
        // The trimester that stops the run counts its 39 steps as well: 39 for campaign 5 and 117
        // for campaign 4, whose third trimester is computed before its row is found lacking.
        EXPECT_EQ(steps_.size(), c.stoppedAt * 39);
        const QList<dbase::DbfRecord> after = tableRows(importFolder_ + "KRP.DBF");
        ASSERT_EQ(after.size(), c.rows);
        for (int trimester = 1; trimester <= c.rows; ++trimester) {
            // With a stop at 1 none of the three rows may differ; with a stop at 3 both existing
            // rows must.
            const bool written = trimester < c.stoppedAt;
            EXPECT_EQ(after.at(trimester - 1).values != before.at(trimester - 1).values, written) << trimester;
        }
    }
}

}  // namespace
}  // namespace kestrane::results
