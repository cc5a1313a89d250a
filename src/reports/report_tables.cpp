/*
 * Lays out the report's two tables as rows of formatted text, copying cells that are already
 * worded in the results and calculating no figures. Each table has a companion list of heading
 * spans, and the two must agree on the column order. The grids are flat arrays that hold one level
 * after another, so the index arithmetic has to follow the order in which they were filled.
 */
#include "reports/report_tables.h"

namespace kestrane::reports {

namespace {

using printing::RichText;

const QString kLevels[] = {QStringLiteral("CE2"), QStringLiteral("CM1"), QStringLiteral("CM2")};
const QString kTests[] = {QStringLiteral("NAR"), QStringLiteral("DOC"), QStringLiteral("ARI")};
const QString kWeakRows[] = {QStringLiteral("Aucun résultat faible"), QStringLiteral("1 résultat faible"),
                             QStringLiteral("2 résultats faibles"), QStringLiteral("3 résultats faibles"),
                             QStringLiteral("TOTAL")};

using results::kTestCount;
constexpr int kSpeedCellsPerLevel = 6;
// Five rows of two columns, the count and then the percentage.
constexpr int kWeakCellsPerLevel = 10;

const QString& cell(const auto& cells, int index) { return cells.at(static_cast<std::size_t>(index)); }

}  // namespace

printing::TableRows speedTable(const results::TrimesterResults& results, int level) {
    printing::TableRows rows{{8, 8, 8, 8}, {6, 7, 7, 7}, {}};
    std::vector<RichText> heading{RichText()};
    std::vector<RichText> tests{RichText()};
    std::vector<RichText> acceptable{RichText::group(18, true, QStringLiteral("Acc."))};
    std::vector<RichText> weak{RichText::group(18, true, QStringLiteral("Fai."))};
    for (int t = 0; t < kTestCount; ++t) {
        heading.push_back(RichText::group(24, true, kLevels[level]));
        tests.push_back(RichText::group(18, true, kTests[t]));
        // A level's six cells hold the three weak figures first and then the three acceptable
        // ones, the reverse of the printed order. For level 1 and test 2, the acceptable cell is 6
        // + 3 + 2 = 11 and the weak one 6 + 2 = 8.
        acceptable.emplace_back(cell(results.speedCells, kSpeedCellsPerLevel * level + kTestCount + t));
        weak.emplace_back(cell(results.speedCells, kSpeedCellsPerLevel * level + t));
    }
    rows.cells = {heading, tests, acceptable, weak};
    return rows;
}

// Columns count from 1 and column 1 holds the row captions, so the span covers the three cells
// that repeat the level.
std::vector<printing::TableSpan> speedTableSpans() { return {{2, 3}}; }

printing::TableRows performanceTable(const results::TrimesterResults& results) {
    printing::TableRows rows{{28, 12, 12, 12, 12, 12, 12}, {6, 7, 7, 7, 7, 7, 7}, {}};
    std::vector<RichText> heading{RichText()};
    std::vector<RichText> columns{RichText()};
    for (const QString& level : kLevels) {
        for (const QString& column : {QStringLiteral("nb"), QStringLiteral("%")}) {
            heading.push_back(RichText::group(32, true, level));
            columns.push_back(RichText::group(24, true, column));
        }
    }
    rows.cells = {heading, columns};
    for (int r = 0; r < 5; ++r) {
        std::vector<RichText> row{RichText::group(20, true, kWeakRows[r])};
        for (int level = 0; level < 3; ++level) {
            for (int column = 0; column < 2; ++column) {
                // Level 2, row 4 and column 1 give 20 + 8 + 1 = 29, the last cell of the grid.
                row.push_back(
                    RichText::group(24, false, cell(results.weakCells, kWeakCellsPerLevel * level + 2 * r + column)));
            }
        }
        rows.cells.push_back(row);
    }
    return rows;
}

// From right to left, the spans cover the "nb" and "%" columns of CM2 (6 and 7), CM1 (4 and 5) and
// CE2 (2 and 3).
std::vector<printing::TableSpan> performanceTableSpans() { return {{6, 2}, {4, 2}, {2, 2}}; }

}  // namespace kestrane::reports
