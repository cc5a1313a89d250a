/*
 * Turns means and category counts into chart descriptions, which hold the data and the template
 * name and, where wanted, colours, legend and title; nothing is drawn here. The charts share a
 * diagonal layout: each group has its bar at one point and zeros at the others, so every bar can
 * have its own colour and legend line. The group number links these parts, so bars, colours and
 * legend entries must keep the same group order.
 */
#include "results/chart_figures.h"

#include "results/result_cells.h"

namespace kestrane::results {

namespace {

// The red part is in the lowest byte and the blue part in the third, the reverse of the usual
// RRGGBB order.
constexpr qint32 kBlue = 0x00FF0000;
constexpr qint32 kRed = 0x000000FF;
constexpr qint32 kYellow = 0x0000FFFF;
constexpr qint32 kGreen = 0x0000FF00;
constexpr qint32 kCyan = 0x00FFFF00;

// Category shown by group g of a distribution chart: 1 to 4, then 0.
int categoryOfGroup(int group) { return group < 4 ? group + 1 : 0; }

// X and Y of a size × size diagonal layout: element size·g + p of X is p + 1,
// the diagonal element of Y is bar g.
void diagonalLayout(ChartFigures& chart, int size, const QList<double>& bars) {
    chart.points = size;
    chart.groups = size;
    chart.x.clear();
    chart.y.clear();
    for (int g = 0; g < size; ++g) {
        for (int p = 0; p < size; ++p) {
            chart.x << p + 1;
            // With size 3 and bars a, b, c, X is 1 2 3 1 2 3 1 2 3 and Y is a 0 0 0 b 0 0 0 c. A
            // missing bar counts as 0, which is how an empty list gives a cleared chart.
            chart.y << (p == g && g < bars.size() ? bars.at(g) : 0.0);
        }
    }
}

}  // namespace

ChartFigures meansChartFigures(int level, const std::array<double, kTestCount>& means, const QString& label,
                               const QLocale& locale) {
    ChartFigures chart;
    chart.templateFile = kMeansTemplate;
    diagonalLayout(chart, kTestCount, {means[0], means[1], means[2]});
    chart.colours = {{0, kBlue}, {1, kRed}, {2, kYellow}};
    QStringList legend;
    for (const double mean : means) {
        legend << meanText(mean, locale);
    }
    // A carriage return separates the entries, one for each group in group order.
    chart.legend = legend.join(QChar(13));
    chart.title = levelName(level) + QLatin1Char(' ') + label;
    return chart;
}

std::optional<std::array<double, kCategoryGroups>> categoryShares(const CategoryCounts& counts) {
    // Stops a division by zero. Otherwise 5 pupils out of 20 give a share of 25.0.
    if (counts.total <= 0) {
        return std::nullopt;
    }
    std::array<double, kCategoryGroups> shares{};
    for (int g = 0; g < kCategoryGroups; ++g) {
        shares.at(static_cast<std::size_t>(g)) =
            static_cast<double>(counts.counts.at(static_cast<std::size_t>(categoryOfGroup(g)))) /
            static_cast<double>(counts.total) * 100.0;
    }
    return shares;
}

ChartFigures distributionChartFigures(int test, const CategoryCounts& counts, const QString& label,
                                      const QLocale& locale) {
    ChartFigures chart;
    chart.templateFile = kDistributionTemplate;
    // Each colour is paired with its group number, so the order of this list is not the order of
    // the bars.
    chart.colours = {{0, kGreen}, {2, kRed}, {4, kBlue}, {3, kYellow}, {1, kCyan}};
    QList<double> bars;
    QStringList legend;
    const auto shares = categoryShares(counts);
    for (int g = 0; g < kCategoryGroups; ++g) {
        // Without counted pupils the bars are 0, but the legend text is still made from the raw
        // count and total.
        bars << (shares ? shares->at(static_cast<std::size_t>(g)) : 0.0);
        legend << categoryShareText(counts.counts.at(static_cast<std::size_t>(categoryOfGroup(g))), counts.total,
                                    locale);
    }
    diagonalLayout(chart, kCategoryGroups, bars);
    chart.legend = legend.join(QChar(13));
    chart.title = counts.niveau + QLatin1Char(' ') + testName(test) + QLatin1Char(' ') + label;
    // Makes drawChart() switch off automatic scaling, so the axis does not stretch to fit the
    // tallest bar.
    chart.fixedValueAxis = true;
    return chart;
}

ChartFigures diagonalChart(const QString& templateFile, const QList<double>& bars) {
    ChartFigures chart;
    chart.templateFile = templateFile;
    diagonalLayout(chart, static_cast<int>(bars.size()), bars);
    return chart;
}

ChartFigures clearedChart(const QString& templateFile, int size) {
    ChartFigures chart;
    chart.templateFile = templateFile;
    diagonalLayout(chart, size, {});
    return chart;
}

TrimesterResults clearedResults() {
    TrimesterResults results;
    for (ChartFigures& chart : results.meansCharts) {
        chart = clearedChart(kMeansTemplate, kTestCount);
    }
    for (ChartFigures& chart : results.distributionCharts) {
        chart = clearedChart(kDistributionTemplate, kCategoryGroups);
    }
    results.speedCells.fill(kEmptyCell);
    results.weakCells.fill(kEmptyCell);
    return results;
}

}  // namespace kestrane::results
