/*
 * Translates layouts given in percent into positions, sizes and table calls on a Printer, which
 * holds all the state. Pictures and drawings share one rectangle computation, and tables are
 * described step by step between StartTable and EndTable. Picture rectangles keep fractions, while
 * cursor positions and column widths are rounded down.
 */
#include "printing/page_helpers.h"

#include <cmath>

namespace kestrane::printing {

namespace {

// Callers count from 1 and pass index - 1; an index outside the list gives the fallback, so short
// lists need no check.
template <typename T>
T valueAt(const std::vector<T>& list, int index, T fallback) {
    return index >= 0 && static_cast<std::size_t>(index) < list.size() ? list[static_cast<std::size_t>(index)]
                                                                       : fallback;
}

void setPictureRect(Printer& printer, double x_pct, double y_pct, double larg_pct, double haut_pct) {
    const double width = printer.PageWidth();
    const double height = printer.PageHeight();
    printer.setX1(x_pct * width / 100);
    printer.setY1(y_pct * height / 100);
    // X2 and Y2 are the opposite corner, not a size, so X1 and Y1 must be set first. On a page
    // 11906 wide, x_pct 10 and larg_pct 50 give 1190.6 and 7143.6.
    printer.setX2(printer.X1() + larg_pct * width / 100);
    printer.setY2(printer.Y1() + haut_pct * height / 100);
}

}  // namespace

void ajoute_image_simple(Printer& printer, double x_pct, double y_pct, double larg_pct, double haut_pct,
                         const QImage& image) {
    setPictureRect(printer, x_pct, y_pct, larg_pct, haut_pct);
    printer.setPicture(image);
}

void ajoute_image_simple(Printer& printer, double x_pct, double y_pct, double larg_pct, double haut_pct,
                         const std::shared_ptr<const Drawing>& drawing) {
    setPictureRect(printer, x_pct, y_pct, larg_pct, haut_pct);
    printer.setDrawing(drawing);
}

void place_curseur(Printer& printer, double x_pct, double y_pct) {
    printer.setCurrentX(std::floor(x_pct * (printer.PageWidth() - printer.MarginLeft() - printer.MarginRight()) / 100));
    printer.setCurrentY(
        std::floor(y_pct * (printer.PageHeight() - printer.MarginTop() - printer.MarginBottom()) / 100));
    // Set last, because the position above is computed from the old left margin. With a width of
    // 11906, margins of 1000 and x_pct 50, the position is 4953 and the new margin 5953.
    printer.setMarginLeft(std::floor(x_pct * printer.PageWidth() / 100));
}

int columnWidthTwips(double larg_pct, double width, double pageWidth) {
    // Rounding twice matters: 33 percent of a 90 percent table is 29.7, taken down to 29, and on a
    // page 11906 wide that gives 3452 twips rather than 3536.
    const double pagePercent = std::floor(larg_pct * width / 100);
    return static_cast<int>(std::floor(pagePercent * pageWidth / 100));
}

void ajoute_tableau(Printer& printer, int nb_cols, int nb_rows, double larg_pct, const TableRows& rows,
                    const std::vector<TableSpan>& spans) {
    printer.setTableBorder(7);
    printer.StartTable();
    printer.setTableColumns(nb_cols);
    printer.setTableRows(nb_rows);
    for (int c = 1; c <= nb_cols; ++c) {
        printer.setColumnWidth(c, columnWidthTwips(larg_pct, valueAt(rows.widths, c - 1, 0.0), printer.PageWidth()));
        printer.setColumnAlignment(c, valueAt(rows.alignments, c - 1, 0));
    }
    for (int r = 1; r <= nb_rows; ++r) {
        // A missing row becomes an empty list, so each of its cells falls back to empty text.
        const auto cells = valueAt(rows.cells, r - 1, std::vector<RichText>());
        for (int c = 1; c <= nb_cols; ++c) {
            printer.setCellText(r, c, valueAt(cells, c - 1, RichText()));
        }
    }
    for (const TableSpan& span : spans) {
        // Spans go to row 1 only, after the cell texts are set.
        printer.setCellSpan(1, span.column, span.columns);
    }
    printer.EndTable();
}

}  // namespace kestrane::printing
