/*
 * Runs the computation of one trimester on a database of pupils and checks the charts, table
 * cells, record and progress steps it returns. The fixture loads three generated campaigns and the
 * hand-made campaign 7, and its compute() builds a new runner and computation for each call. One
 * test compares several campaigns and trimesters with the JSON figures of the fixture's oracle;
 * the others hold hand-worked values, a level without pupils, the order of the steps, the SQL left
 * in the scratch query and the refused arguments. Levels 0, 1 and 2 are CE2, CM1 and CM2, and the
 * flat arrays run level by level.
 */
#include "results/trimester_computation.h"
#include "pupil_database_fixture.h"
#include "results/chart_figures.h"
#include "results/data_source_query_runner.h"
#include "store/query_def.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

namespace kestrane::results {
namespace {

// The expected texts have a decimal comma, as in "25,0 %", so the locale is fixed here and does
// not depend on the machine.
const QLocale kFrench(QLocale::French, QLocale::France);

class TrimesterComputationTest : public testing::PupilDatabaseTest {
protected:
    void SetUp() override {
        PupilDatabaseTest::SetUp();
        QList<testing::Pupil> pupils = testing::threeGeneratedCampaigns();
        pupils << testing::edgeCasePupils(7);
        addPupils(pupils);
    }

    // With a null `steps` the progress callback drops what it is told; otherwise it appends each
    // kind as a plain integer, which the tests count and search for by number.
    Result<TrimesterResults> compute(const QVariant& campaign, int trimester, QList<int>* steps = nullptr) {
        DataSourceQueryRunner runner(RQU_LIBRE_);
        const ResultQueryTexts texts;
        TrimesterComputation computation(runner, texts, kFrench);
        return computation.compute(campaign, trimester, [steps](TrimesterComputation::Progress kind) {
            if (steps) *steps << static_cast<int>(kind);
        });
    }
};

// The sizes are asserted before the loop because at() needs an index within the list. A failed
// ASSERT leaves only this helper, so the caller goes on with its next chart.
void expectChart(const ChartFigures& chart, const QJsonObject& expected, const QString& name) {
    SCOPED_TRACE(name.toStdString());
    EXPECT_EQ(chart.legend, expected["legend"].toString());
    EXPECT_EQ(chart.title, expected["title"].toString());
    const QJsonArray y = expected["y"].toArray();
    ASSERT_EQ(chart.y.size(), y.size());
    for (int i = 0; i < y.size(); ++i) {
        EXPECT_NEAR(chart.y.at(i), y.at(i).toDouble(), 1e-9) << "Y element " << i;
        // The series follow one another in a single list, so x starts again at 1 after every
        // chart.points values: with 5 points, element 4 has x 5 and element 5 has x 1.
        EXPECT_EQ(chart.x.at(i), i % chart.points + 1);
    }
}

void expectRecord(const TrimesterRecord& record, const QJsonObject& expected) {
    for (int l = 0; l < 3; ++l) {
        for (int t = 0; t < 3; ++t) {
            // Means and weak counts are nested by level, but speed shares and shares are flat,
            // with three tests to a level: level 2, test 1 is element 7.
            const auto lt = static_cast<std::size_t>(3 * l + t);
            EXPECT_NEAR(record.means[l][t], expected["recordMeans"][l][t].toDouble(), 1e-9);
            EXPECT_NEAR(record.speedShares[lt], expected["recordSpeed"][3 * l + t].toDouble(), 1e-9);
            const QJsonValue shares = expected["recordShares"][3 * l + t];
            ASSERT_EQ(record.shares[lt].has_value(), !shares.isNull()) << "shares " << lt;
            // When both sides have no shares the ASSERT passes with an empty optional; testing it
            // in the loop condition keeps it from being dereferenced.
            for (int g = 0; record.shares[lt] && g < 5; ++g) {
                EXPECT_NEAR(record.shares[lt]->at(g), shares[g].toDouble(), 1e-9);
            }
        }
        for (int r = 0; r < 4; ++r) {
            EXPECT_EQ(record.weakCounts[l][r], expected["recordWeak"][l][r].toInt());
        }
    }
}

TEST_F(TrimesterComputationTest, EveryFigureMatchesAnIndependentCalculation) {
    const struct {
        const char* name;
        int campaign;
        int trimester;
    } cases[] = {{"trimester 2", 3, 2}, {"trimester 1", 3, 1}, {"empty trimester", 3, 3},
                 {"lacking CM1", 5, 1}, {"edge cases", 7, 1},  {"other campaign", 4, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The campaign is passed as text here and as a number in the tests below, so a success is
        // required of both forms.
        const auto results = compute(QString::number(c.campaign), c.trimester);
        ASSERT_TRUE(results) << results.message().toStdString();
        const QJsonObject expected = oracle(c.campaign, c.trimester);
        ASSERT_FALSE(expected.isEmpty());
        QList<int> withoutPupils;
        for (const QJsonValue level : expected["levelsWithoutPupils"].toArray()) {
            withoutPupils << level.toInt();
        }
        EXPECT_EQ(results->levelsWithoutPupils, withoutPupils);
        for (int l = 0; l < 3; ++l) {
            expectChart(results->meansCharts[l], expected["means"][l].toObject(), QString("DIAG1_%1").arg(l));
        }
        for (int v = 0; v < 9; ++v) {
            expectChart(results->distributionCharts[v], expected["distributions"][v].toObject(),
                        QString("DIAG2_%1").arg(v));
        }
        for (int i = 0; i < 18; ++i) {
            EXPECT_EQ(results->speedCells[i], expected["speed"][i].toString()) << "Label32_" << i;
        }
        for (int i = 0; i < 30; ++i) {
            EXPECT_EQ(results->weakCells[i], expected["weak"][i].toString()) << "Label35_" << i;
        }
        // The record is compared only when every level has pupils, so the "lacking CM1" case stops
        // at its charts and cells.
        if (results->levelsWithoutPupils.isEmpty()) {
            expectRecord(results->record, expected);
        }
    }
}

TEST_F(TrimesterComputationTest, EdgeCasesWorkedOutByHand) {
    const auto results = compute(7, 1);
    ASSERT_TRUE(results);
    EXPECT_EQ(results->speedCells[0], "25,0 %");
    EXPECT_EQ(results->speedCells[3], "75,0 %");
    // "_" stands in both cells of a test that has no share to show, whereas a share of nothing is
    // still a figure: test 2 below gives "0,0 %" and "100,0 %".
    EXPECT_EQ(results->speedCells[1], "_");
    EXPECT_EQ(results->speedCells[4], "_");
    EXPECT_EQ(results->speedCells[2], "0,0 %");
    EXPECT_EQ(results->speedCells[5], "100,0 %");
    // The record keeps the share of the second row of cells: 75, as in cell 3, and not the 25 of
    // cell 0.
    EXPECT_DOUBLE_EQ(results->record.speedShares[0], 75.0);
    // CE2: 10 pupils without weak result, 8 + 1 with one, none with two, 20 with three.
    const QStringList ce2 = {"10", "25,6 %", "9", "23,1 %", "_", "_", "20", "51,3 %", "39", "_"};
    // A level has ten cells: a count and its percentage for zero, one, two and three weak results,
    // then the total. A count of zero is written "_", but a total of zero is written "0".
    const QStringList cm1 = {"_", "_", "_", "_", "_", "_", "_", "_", "0", "_"};
    const QStringList cm2 = {"_", "_", "6", "100,0 %", "_", "_", "_", "_", "6", "_"};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(results->weakCells[i], ce2[i]) << i;
        EXPECT_EQ(results->weakCells[10 + i], cm1[i]) << 10 + i;
        EXPECT_EQ(results->weakCells[20 + i], cm2[i]) << 20 + i;
    }
    // The narrative categories 7 and -1 are left out: 39 counted CE2 pupils.
    EXPECT_EQ(results->distributionCharts[0].legend, "28,21%\r0%\r20,51%\r51,28%\r0%");
    // The percentages of the legend are shares of those 39 pupils: 11 / 39 gives 28,21%, 8 / 39
    // gives 20,51% and 20 / 39 gives 51,28%.
    EXPECT_EQ(results->distributionCharts[0].title, "CE2 Nar trim 1");
    EXPECT_EQ(results->meansCharts[1].legend, "1,5\r2,3\r0,0");
}

// Campaign 5 has no CM1 pupil: CE2 and CM2 are computed whole, CM1 is named
// and shows empty charts and "_" cells, whatever the speed classes of the
// other levels.
TEST_F(TrimesterComputationTest, LevelWithoutPupilsIsNamedAndTheOthersComputed) {
    QList<int> steps;
    const auto results = compute(5, 2, &steps);
    ASSERT_TRUE(results);
    EXPECT_EQ(results->levelsWithoutPupils, QList<int>{1});
    EXPECT_EQ(results->meansCharts[1], clearedChart(kMeansTemplate, kTestCount));
    EXPECT_EQ(results->meansCharts[2].title, "CM2 trim 2");
    // Distribution charts are numbered 3 * level + test, so 3 to 5 belong to CM1, while 2 and 8
    // are the last test of CE2 and of CM2.
    for (int v = 3; v < 6; ++v) {
        EXPECT_EQ(results->distributionCharts[v], clearedChart(kDistributionTemplate, kCategoryGroups)) << v;
    }
    EXPECT_EQ(results->distributionCharts[2].title, "CE2 Ari trim 2");
    EXPECT_EQ(results->distributionCharts[8].title, "CM2 Ari trim 2");
    // Speed cells go six to a level and weak cells ten, which puts CM1 at 6 to 11 and at 10 to 19.
    for (int i = 6; i < 12; ++i) {
        EXPECT_EQ(results->speedCells[i], "_") << "Label32_" << i;
    }
    for (int i = 10; i < 20; ++i) {
        EXPECT_EQ(results->weakCells[i], "_") << "Label35_" << i;
    }
    // Cells 8 and 28 are the pupil totals of CE2 and CM2, filled in although CM1 has none.
    EXPECT_NE(results->weakCells[8], "_");
    EXPECT_NE(results->weakCells[28], "_");
    // An empty level does not shorten the progress: the count is that of a whole call.
    EXPECT_EQ(steps.size(), 39);
}

TEST_F(TrimesterComputationTest, StepsOfAWholeCall) {
    QList<int> steps;
    ASSERT_TRUE(compute(3, 1, &steps));
    ASSERT_EQ(steps.size(), 39);
    EXPECT_EQ(steps.count(0), 21);
    EXPECT_EQ(steps.count(1), 18);
    // With 21 steps of kind 0, 18 of kind 1 and 39 in all, a first 1 at index 21 proves that every
    // step of kind 0 comes before those of kind 1.
    EXPECT_EQ(steps.indexOf(1), 21);
}

TEST_F(TrimesterComputationTest, QueriesRunAsTheScratchStoredQuery) {
    ASSERT_TRUE(compute(3, 2));
    auto scratch = db_->queryDef(QStringLiteral("RQU_LIBRE"));
    ASSERT_TRUE(scratch);
    // The scratch query keeps the SQL last put into it, here the weak results query translated for
    // trimester 2. Its name must still occur once, since the runs reuse the stored query and add
    // no second one.
    EXPECT_EQ(scratch->sql(), transRqu3(ResultQueryTexts().requete_faibles(), QStringLiteral("T2_")));
    EXPECT_EQ(db_->queryDefNames().count(QStringLiteral("RQU_LIBRE")), 1);
}

TEST_F(TrimesterComputationTest, RefusesWhatItCannotCompute) {
    // The SQL is read before any call, so that the comparison after the first refusal shows the
    // stored query unchanged.
    const QString delivered = db_->queryDef(QStringLiteral("RQU_LIBRE"))->sql();
    EXPECT_FALSE(compute(40000, 1));
    EXPECT_EQ(db_->queryDef(QStringLiteral("RQU_LIBRE"))->sql(), delivered);  // a failed call changes nothing
    EXPECT_FALSE(compute(QStringLiteral("abc"), 1));
    // 0 and 4 lie just outside the valid trimesters 1 to 3.
    EXPECT_FALSE(compute(3, 0));
    EXPECT_FALSE(compute(3, 4));
}

}  // namespace
}  // namespace kestrane::results
