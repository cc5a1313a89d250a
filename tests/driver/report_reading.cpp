#include "report_reading.h"

#include "controls.h"

#include "printing/document.h"
#include "reports/form8.h"

#include <vector>

namespace kestrane::driver {

namespace {

constexpr int kLevels = 3;
constexpr int kTests = 3;
constexpr int kWeakRows = 5;  // no, one, two, three weak results, then the total

QString plainText(const printing::RichText& text) {
    QString plain;
    for (const printing::TextRun& run : text.runs()) {
        plain += run.text;
    }
    return plain;
}

std::vector<const printing::FlowTable*> tablesOf(const printing::Document& document) {
    std::vector<const printing::FlowTable*> tables;
    for (const printing::FlowBlock& block : document.flow) {
        if (const auto* table = std::get_if<printing::FlowTable>(&block)) {
            tables.push_back(table);
        }
    }
    return tables;
}

// The cell of `table` at `row` and `column` shows the text of the label `name`.
bool sameCell(const printing::FlowTable& table, std::size_t row, std::size_t column, const QString& name,
              QString& error) {
    QObject* label = findControl(name);
    if (!label) {
        error = QStringLiteral("no control named %1").arg(name);
        return false;
    }
    const QString screen = controlText(label);
    const QString paper = row < table.cells.size() && column < table.cells[row].size()
                              ? plainText(table.cells[row][column])
                              : QStringLiteral("(no cell)");
    if (screen != paper) {
        error = QStringLiteral("%1 shows \"%2\", the report prints \"%3\" (row %4, column %5)")
                    .arg(name, screen, paper)
                    .arg(row + 1)
                    .arg(column + 1);
        return false;
    }
    return true;
}

}  // namespace

bool expectReportShowsGrids(QString& error) {
    auto* preview = qobject_cast<reports::Form8*>(findControl(QStringLiteral("Form8")));
    if (!preview) {
        error = QStringLiteral("no report preview Form8 is open");
        return false;
    }
    const std::vector<const printing::FlowTable*> tables = tablesOf(preview->VSPrinter1().document());
    if (tables.size() != kLevels + 1) {
        error = QStringLiteral(
                    "the report holds %1 tables instead of the three speed tables and the performance "
                    "table")
                    .arg(tables.size());
        return false;
    }
    // A level's speed table: "Acc." on row 3 (Label32 6 × level + 3 + test),
    // "Fai." on row 4 (Label32 6 × level + test), one column per test after
    // the row's heading.
    for (int level = 0; level < kLevels; ++level) {
        for (int test = 0; test < kTests; ++test) {
            const auto column = static_cast<std::size_t>(test + 1);
            const auto& table = *tables[static_cast<std::size_t>(level)];
            if (!sameCell(table, 2, column, QStringLiteral("Label32_%1").arg(6 * level + 3 + test), error) ||
                !sameCell(table, 3, column, QStringLiteral("Label32_%1").arg(6 * level + test), error)) {
                return false;
            }
        }
    }
    // The performance table: below its two heading rows, a row per weak-result
    // count and the totals; per level a count column and a share column
    // (Label35 10 × level + 2 × row + column).
    for (int row = 0; row < kWeakRows; ++row) {
        for (int level = 0; level < kLevels; ++level) {
            for (int share = 0; share < 2; ++share) {
                if (!sameCell(*tables[kLevels], static_cast<std::size_t>(row + 2),
                              static_cast<std::size_t>(1 + 2 * level + share),
                              QStringLiteral("Label35_%1").arg(10 * level + 2 * row + share), error)) {
                    return false;
                }
            }
        }
    }
    return true;
}

}  // namespace kestrane::driver
