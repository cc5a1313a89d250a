/*
 * Checks the texts shown in result cells, including their rounding, the decimal sign of the locale
 * and the cases where there is nothing to divide by.
 */
#include "results/result_cells.h"

#include <gtest/gtest.h>

namespace kestrane::results {
namespace {

const QLocale kFrench(QLocale::French, QLocale::France);
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);

TEST(ResultCellsTest, MeansShowOneDecimalRoundedHalfAwayFromZero) {
    // 2.25 is exact in binary, so it is a true tie: rounding half to even would give 2,2 instead
    // of 2,3.
    const struct {
        double mean;
        const char* expected;
    } cases[] = {{0.0, "0,0"},   {2.0, "2,0"},  {2.25, "2,3"}, {2.35, "2,4"},     {47.0 / 20.0, "2,4"},
                 {2.349, "2,3"}, {3.95, "4,0"}, {4.0, "4,0"},  {1.0 / 3.0, "0,3"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mean);
        EXPECT_EQ(meanText(c.mean, kFrench), QString::fromUtf8(c.expected));
    }
    EXPECT_EQ(meanText(2.25, kEnglish), "2.3");
}

TEST(ResultCellsTest, CategorySharesAsLegendEntries) {
    // Shares keep at most two decimals and drop trailing zeros: 1 of 8 is 12,5%, and 1 of 20000 is
    // 0.005 %, rounded up to 0,01%. A total of 0 gives the fixed text 0.0%, with a point even in
    // French and whatever the count.
    const struct {
        qint64 count;
        qint64 total;
        const char* expected;
    } cases[] = {{1, 2, "50%"},
                 {2, 2, "100%"},
                 {0, 5, "0%"},
                 {1, 3, "33,33%"},
                 {2, 3, "66,67%"},
                 {1, 8, "12,5%"},
                 {0, 0, "0.0%"},
                 {7, 0, "0.0%"},
                 {1, 200000, "0%"},
                 {1, 20000, "0,01%"},
                 {3999999, 4000000, "100%"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QString("%1/%2").arg(c.count).arg(c.total).toStdString());
        EXPECT_EQ(categoryShareText(c.count, c.total, kFrench), QString::fromUtf8(c.expected));
    }
    EXPECT_EQ(categoryShareText(1, 8, kEnglish), "12.5%");
}

TEST(ResultCellsTest, PercentCells) {
    // Unlike the shares, these cells keep one decimal even when it is 0, and put a space before
    // the sign. 1 of 16 is 6.25 %, shown as 6,3 %. A total of 0 gives an underscore.
    const struct {
        qint64 count;
        qint64 total;
        const char* expected;
    } cases[] = {{10, 40, "25,0 %"}, {30, 40, "75,0 %"}, {40, 40, "100,0 %"},  {0, 40, "0,0 %"},
                 {1, 3, "33,3 %"},   {2, 3, "66,7 %"},   {1, 16, "6,3 %"},     {1, 0, "_"},
                 {0, 0, "_"},        {7, 40, "17,5 %"},  {1, 1000000, "0,0 %"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QString("%1/%2").arg(c.count).arg(c.total).toStdString());
        EXPECT_EQ(percentCellText(c.count, c.total, kFrench), QString::fromUtf8(c.expected));
    }
    EXPECT_EQ(percentCellText(1, 16, kEnglish), "6.3 %");
}

TEST(ResultCellsTest, NoteOfTheLevelsWithoutPupils) {
    // Levels are given as indexes, 0 for CE2 to 2 for CM2. The last name is joined with "ni de",
    // earlier ones with a comma, and an empty list gives an empty note.
    const struct {
        QList<int> levels;
        const char* expected;
    } cases[] = {{{}, ""},
                 {{1}, "Aucun élève de CM1 dans cette campagne."},
                 {{0, 1}, "Aucun élève de CE2 ni de CM1 dans cette campagne."},
                 {{0, 1, 2}, "Aucun élève de CE2, de CM1 ni de CM2 dans cette campagne."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(levelsWithoutPupilsNote(c.levels), QString::fromUtf8(c.expected));
    }
}

}  // namespace
}  // namespace kestrane::results
