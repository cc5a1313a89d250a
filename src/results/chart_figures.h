#pragma once

#include "results/result_walks.h"
#include "results/trimester_results.h"

#include <QLocale>

namespace kestrane::results {

// The means chart of a level: one bar per test at positions 1 to 3 in blue,
// red and yellow, the three means with one decimal as legend, the title
// "<level> <trimester label>".
ChartFigures meansChartFigures(int level, const std::array<double, kTestCount>& means, const QString& label,
                               const QLocale& locale);

// The distribution chart of a level and test: bars of the shares of
// categories 1 to 4 and of the pupils who did not take the test (green, cyan,
// red, yellow, blue), each share as a legend entry, the title
// "<NIVEAU> <test name> <trimester label>" and a value axis that does not
// scale itself.
ChartFigures distributionChartFigures(int test, const CategoryCounts& counts, const QString& label,
                                      const QLocale& locale);

// A chart of as many groups and points as `bars`, bar g at point g of group
// g and every other value 0, that loads `templateFile` first (nothing when
// it is empty) and sets no colour, legend or title.
ChartFigures diagonalChart(const QString& templateFile, const QList<double>& bars);

// A chart that shows no figures: its template without data, legend or title.
ChartFigures clearedChart(const QString& templateFile, int size);

// Results showing no figures: cleared charts and "_" in every cell.
TrimesterResults clearedResults();

// The share of group g (categories 1..4, then 0) of a distribution, in
// percent; nullopt when the distribution has no counted pupil.
std::optional<std::array<double, kCategoryGroups>> categoryShares(const CategoryCounts& counts);

}  // namespace kestrane::results
