/*
 * Turns one trimester's national figures into the charts and grid texts of the results tab.
 * nationalResults() builds the means chart of each level and the distribution chart of each level
 * and test, then speedCells() and weakCells() fill their grids in the same TrimesterResults.
 * Percentages arrive ready made in the record, except the shares of weak results, which are worked
 * out here from the counts. The record's comments are not used.
 */
#include "results/national_figures.h"

#include "platform/number_format.h"
#include "results/chart_figures.h"
#include "results/result_cells.h"

#include <algorithm>

namespace kestrane::results {

namespace {

std::size_t at(int index) { return static_cast<std::size_t>(index); }

QString shareEntry(double percent, const QLocale& locale) {
    // The % in the pattern scales by 100, so the percentage goes in as a fraction: 12.5 is passed
    // as 0.125.
    return percent > 0 ? platform::formatNumber(percent / 100.0, u"##0.##%", locale) : QStringLiteral("0.0%");
}

QString percentCell(double percent, const QLocale& locale) {
    return percent > 0 ? platform::formatNumber(percent, u"#0.0", locale) + QStringLiteral(" %") : kEmptyCell;
}

ChartFigures meansChart(int level, const std::array<double, kTestCount>& means, const QString& label,
                        const QLocale& locale) {
    ChartFigures chart = diagonalChart(QString(), {means[0], means[1], means[2]});
    QStringList legend;
    for (const double mean : means) {
        legend << platform::formatNumber(mean, u"0.0#", locale);
    }
    chart.legend = legend.join(QChar(13));
    chart.title = levelName(level) + QLatin1Char(' ') + label;
    return chart;
}

ChartFigures distributionChart(int v, const std::array<double, kCategoryGroups>& shares, const QString& label,
                               const QLocale& locale) {
    QList<double> bars;
    QStringList legend;
    for (const double share : shares) {
        // A share below 0 still adds a bar of height 0, so bars and legend entries keep the same
        // positions.
        bars << std::max(share, 0.0);
        legend << shareEntry(share, locale);
    }
    ChartFigures chart = diagonalChart(QString(), bars);
    chart.legend = legend.join(QChar(13));
    const bool taken = std::any_of(shares.begin(), shares.end(), [](double share) { return share > 0; });
    // v is 3 × level + test: 5 gives test 2 here and level 1 in the title.
    const QString test = testName(v % kTestCount);
    chart.title = (taken ? levelName(v / kTestCount) + QLatin1Char(' ') : QStringLiteral("non passé ")) + test +
                  QLatin1Char(' ') + label;
    return chart;
}

void speedCells(const NationalRecord& record, TrimesterResults& results, const QLocale& locale) {
    for (int i = 0; i < kSpeedCellCount; ++i) {
        // Six cells per level: three for 100 − share, then three for the share itself, both in
        // test order. Cell 10 is level 1, and 10 % 6 = 4 puts it in the second half, so it shows
        // speedShares[3 + 1] unchanged; cell 7 shows 100 minus that same value.
        const int l = i / 6;
        const bool acceptable = (i % 6) / 3 == 1;
        const double share = record.speedShares.at(at(3 * l + i % 3));
        results.speedCells.at(at(i)) = percentCell(acceptable ? share : 100.0 - share, locale);
    }
}

void weakCells(const NationalRecord& record, TrimesterResults& results, const QLocale& locale) {
    // The loop writes cells b to b + 8 of each ten; this fill is what leaves b + 9 blank instead
    // of "_".
    results.weakCells.fill(QString());
    for (int l = 0; l < kLevelCount; ++l) {
        const auto& counts = record.weakCounts.at(at(l));
        qint64 total = 0;
        for (const qint64 count : counts) {
            total += count;
        }
        // Level 1 starts at cell 10: counts in 10, 12, 14 and 16, their shares in 11, 13, 15 and
        // 17, the total in 18. Counts 6, 3, 1, 0 add up to 10, so the first share is 60; the count
        // of 0 is still formatted as a number, unlike in percentCell().
        const int b = 10 * l;
        for (int r = 0; r < 4; ++r) {
            const qint64 count = counts.at(at(r));
            results.weakCells.at(at(b + 2 * r)) = QString::number(count);
            results.weakCells.at(at(b + 2 * r + 1)) =
                total < 1 ? kEmptyCell
                          : platform::formatNumber(100.0 * static_cast<double>(count) / static_cast<double>(total),
                                                   u"#0.0", locale) +
                                QStringLiteral(" %");
        }
        results.weakCells.at(at(b + 8)) = QString::number(total);
    }
}

}  // namespace

TrimesterResults nationalResults(const NationalRecord& record, int trimsel, const QLocale& locale) {
    TrimesterResults results;
    const QString label = trimesterLabel(trimsel);
    for (int l = 0; l < kLevelCount; ++l) {
        results.meansCharts.at(at(l)) = meansChart(l, record.means.at(at(l)), label, locale);
    }
    for (int v = 0; v < kDistributionChartCount; ++v) {
        results.distributionCharts.at(at(v)) = distributionChart(v, record.shares.at(at(v)), label, locale);
    }
    speedCells(record, results, locale);
    weakCells(record, results, locale);
    return results;
}

}  // namespace kestrane::results
