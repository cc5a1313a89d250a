#pragma once

#include "printing/printer.h"

#include <vector>

namespace kestrane::printing {

// Draws `image` stretched into a rectangle given in percent of the whole
// page: its top left corner (x_pct, y_pct), its width and height. The
// products are kept with their fractions. The text position does not move.
void ajoute_image_simple(Printer& printer, double x_pct, double y_pct, double larg_pct, double haut_pct,
                         const QImage& image);
// The same rectangle for a drawing, laid out for that rectangle.
void ajoute_image_simple(Printer& printer, double x_pct, double y_pct, double larg_pct, double haut_pct,
                         const std::shared_ptr<const Drawing>& drawing);

// Sets the text position in percent of the printable width and height, each
// taken down to a whole twip, and the left margin at x_pct of the whole page
// width, taken down to a whole twip; the margin stays until set again.
void place_curseur(Printer& printer, double x_pct, double y_pct);

// What ajoute_tableau puts in a table: per column its width in percent of
// the table's width and its alignment code, then the cells row by row.
struct TableRows {
    std::vector<double> widths;
    std::vector<int> alignments;
    std::vector<std::vector<RichText>> cells;
};

// A cell of the table's first row that covers `columns` columns from `column` (from 1).
struct TableSpan {
    int column = 1;
    int columns = 1;
};

// Draws a bordered table of nb_cols columns and nb_rows rows at the text
// position. A column is larg_pct × its width percent of the page wide, taken
// down to a whole percent of the page, then to a whole twip. Spans apply in
// their order. Missing widths, codes or cells count as 0, left and empty.
void ajoute_tableau(Printer& printer, int nb_cols, int nb_rows, double larg_pct, const TableRows& rows,
                    const std::vector<TableSpan>& spans);

// The width in twips ajoute_tableau gives a column of `width` percent of a
// table of larg_pct percent of a page `pageWidth` twips wide.
int columnWidthTwips(double larg_pct, double width, double pageWidth);

}  // namespace kestrane::printing
