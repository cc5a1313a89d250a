// Tables of the printer: definition, spans, rows drawn down the page.
#include "printing/printer.h"

#include "printing/text_layout.h"

#include <algorithm>

namespace kestrane::printing {

namespace {

// Kept free on each side of a cell's text: a cell 1000 wide leaves 920 for it.
constexpr double kCellPaddingX = 40;
constexpr double kCellPaddingY = 30;
// The rows that start a table on one page: its two rows of headings and its
// first row of figures.
constexpr std::size_t kRowsKeptTogether = 3;

// The row is checked before front() is reached, so an empty grid is refused without touching it.
// resizeCells gives all rows the same width, so the first row can speak for any of them.
bool validCell(const std::vector<std::vector<RichText>>& cells, int row, int column) {
    return row >= 1 && column >= 1 && static_cast<std::size_t>(row) <= cells.size() &&
           static_cast<std::size_t>(column) <= cells.front().size();
}

// Spans applied from the left: a cell covered by a span to its left loses its own.
std::vector<std::vector<int>> effectiveSpans(const std::vector<std::vector<int>>& asked) {
    // A span below 1 counts as 1 and one past the last column is cut: {2, 3, 1} becomes {2, 0, 1}
    // and {1, 5, 1} becomes {1, 2, 0}. A 0 marks a covered cell, which layoutRow and the RTF copy
    // leave out.
    std::vector<std::vector<int>> spans = asked;
    for (auto& row : spans) {
        for (std::size_t column = 0; column < row.size(); ++column) {
            const std::size_t last = std::min(row.size(), column + static_cast<std::size_t>(std::max(1, row[column])));
            row[column] = static_cast<int>(last - column);
            for (std::size_t covered = column + 1; covered < last; ++covered) {
                row[covered] = 0;
            }
            column = last - 1;
        }
    }
    return spans;
}

}  // namespace

// Replaces a definition not yet ended. The new one has no rows or columns, and the cell and column
// setters ignore places outside the grid, so its size must be set first.
void Printer::StartTable() { table_ = TableDefinition(); }

void Printer::setTableRows(int rows) {
    if (table_ && rows >= 0) {
        table_->rows = rows;
        resizeCells();
    }
}

void Printer::setTableColumns(int columns) {
    if (table_ && columns >= 0) {
        table_->columns.resize(static_cast<std::size_t>(columns));
        resizeCells();
    }
}

// Keeps the cells that remain, so rows and columns may be set in either order or changed later.
// New cells are empty with a span of 1. The callers must have checked that table_ holds a table.
void Printer::resizeCells() {
    const auto columns = table_->columns.size();
    table_->cells.resize(static_cast<std::size_t>(table_->rows));
    table_->spans.resize(static_cast<std::size_t>(table_->rows));
    for (std::size_t row = 0; row < table_->cells.size(); ++row) {
        table_->cells[row].resize(columns);
        table_->spans[row].resize(columns, 1);
    }
}

void Printer::setColumnWidth(int column, double twips) {
    if (table_ && column >= 1 && static_cast<std::size_t>(column) <= table_->columns.size()) {
        table_->columns[static_cast<std::size_t>(column - 1)].width = std::max(0.0, twips);
    }
}

void Printer::setColumnAlignment(int column, int code) {
    if (table_ && column >= 1 && static_cast<std::size_t>(column) <= table_->columns.size()) {
        table_->columns[static_cast<std::size_t>(column - 1)].alignment = code;
    }
}

void Printer::setCellText(int row, int column, const RichText& text) {
    if (table_ && !table_->cells.empty() && validCell(table_->cells, row, column)) {
        table_->cells[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)] = text;
    }
}

void Printer::setCellSpan(int row, int column, int columns) {
    if (table_ && !table_->cells.empty() && validCell(table_->cells, row, column)) {
        // Stored as asked; EndTable cuts it to the row once the number of columns is final.
        table_->spans[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)] = columns;
    }
}

void Printer::EndTable() {
    ensureStarted();
    if (!table_) {
        return;
    }
    // Taking the definition out closes it: setters called after this do nothing until the next
    // StartTable.
    TableDefinition table = std::move(*table_);
    table_.reset();
    table.spans = effectiveSpans(table.spans);
    // A CurrentY set back up the page cannot put the table over paragraphs already printed.
    double top = std::max(currentY_, paragraphBottom_);
    double keptHeight = 0;
    // Only measures. Rows of 400, 300 and 500 need 1200, so from 13500 with the limit at 14560 the
    // table starts on a new page. A table already at the top margin stays there, since moving
    // would gain nothing.
    for (std::size_t row = 0; row < std::min(table.cells.size(), kRowsKeptTogether); ++row) {
        keptHeight += layoutRow(table, row, top, false);
    }
    if (top + keptHeight > bottomLimit() && top > margins_.top()) {
        newPage(false);
        top = margins_.top();
    }
    for (std::size_t row = 0; row < table.cells.size(); ++row) {
        // Measured first because the row must be drawn whole on one page; the height does not
        // depend on top, so it still holds after a break.
        const double height = layoutRow(table, row, top, false);
        if (top + height > bottomLimit() && top > margins_.top()) {
            newPage(false);
            top = margins_.top();
        }
        top += layoutRow(table, row, top, true);
    }
    currentY_ = top;
    // One block for the whole table, without the page breaks made above. The spans are the
    // effective ones, so the RTF writer can add up column widths without checking the row's end.
    document_.flow.emplace_back(
        FlowTable{margins_.left(), font_, tableBorder_ != 0, table.columns, table.cells, table.spans});
}

// Measuring and drawing share this one calculation, so they cannot disagree. The spans must
// already have gone through effectiveSpans, or the sum of widths could run past the last column.
double Printer::layoutRow(const TableDefinition& table, std::size_t row, double top, bool draw) {
    struct Cell {
        double left;
        double width;
        int alignment;
        std::vector<LaidLine> lines;
    };
    std::vector<Cell> cells;
    double textHeight = 0;
    double x = margins_.left();
    for (std::size_t column = 0; column < table.columns.size(); ++column) {
        const int span = table.spans[row][column];
        if (span == 0) {
            continue;
        }
        double width = 0;
        // Widths of 1000 and 2000 under a span of 2 make a cell 3000 wide with 2920 for its text.
        for (std::size_t covered = column; covered < column + static_cast<std::size_t>(span); ++covered) {
            width += table.columns[covered].width;
        }
        auto lines = layoutText(table.cells[row][column], font_, fontFamily_, width - 2 * kCellPaddingX);
        textHeight = std::max(textHeight, linesHeight(lines));
        cells.push_back(Cell{x, width, table.columns[column].alignment, std::move(lines)});
        x += width;
    }
    // The tallest cell sets the height for all; a row without columns still takes the padding of
    // 60.
    const double height = textHeight + 2 * kCellPaddingY;
    if (!draw) {
        return height;
    }
    for (const Cell& cell : cells) {
        if (tableBorder_ != 0) {
            page().items.emplace_back(PlacedFrame{QRectF(cell.left, top, cell.width, height)});
        }
        const bool middle = cell.alignment == kColumnLeft || cell.alignment == kColumnCentre;
        double y = middle ? top + (height - linesHeight(cell.lines)) / 2 : top + kCellPaddingY;
        for (const LaidLine& line : cell.lines) {
            const double room = cell.width - 2 * kCellPaddingX;
            const double offset = cell.alignment == kColumnCentre ? (room - line.width) / 2 : 0;
            placeLine(page(), line, cell.left + kCellPaddingX + offset, y);
            y += line.height;
        }
    }
    return height;
}

}  // namespace kestrane::printing
