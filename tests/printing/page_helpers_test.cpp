/*
 * Pins down how the page helpers turn percentages of the page into twips, and where they round.
 * The cursor and column tests expect whole twips, floored, while the picture test expects the
 * fractions to survive. The table test reads its result from the document's flow, through
 * onlyTable(), and not from the placed items of a page.
 */
#include "printing/page_helpers.h"

#include <gtest/gtest.h>

namespace kestrane::printing {
namespace {

// Returns the first table of the flow, as a reference into the document, so the Printer that owns
// the document must outlive it. Throwing makes a test without a table fail at once.
const FlowTable& onlyTable(const Document& document) {
    for (const FlowBlock& block : document.flow) {
        if (const auto* table = std::get_if<FlowTable>(&block)) {
            return *table;
        }
    }
    throw std::runtime_error("no table");
}

TEST(PageHelpers, ColumnWidthsGoThroughTwoFloors) {
    struct Case {
        const char* name;
        double larg_pct;
        double width;
        double pageWidth;
        int twips;
    };
    // The percentage is floored before the twips are: 90 % of 8 is 7.2, cut to 7, and 7 % of 11906
    // is 833.42, cut to 833. With a single floor at the end the result would be 857.
    const Case cases[] = {
        {"speed column: 7.2 % then 833.42 twips", 90, 8, 11906, 833},
        {"first performance column: 25.2 %", 90, 28, 11906, 2976},
        {"performance column: 10.8 %", 90, 12, 11906, 1190},
        {"whole percent stays", 100, 10, 11906, 1190},
        {"landscape page", 90, 8, 16838, 1178},
        {"zero width", 90, 0, 11906, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(columnWidthTwips(c.larg_pct, c.width, c.pageWidth), c.twips);
    }
}

TEST(PageHelpers, PlaceCurseurFloorsPositionAndMargin) {
    Printer printer;
    printer.Action(DocumentAction::StartDoc);
    place_curseur(printer, 6, 55);
    // The position and the margin are shares of different lengths. 541 and 7676 are the floors of
    // 6 % of 9026 and 55 % of 13958, the page less 1440 twips on either side; 714 is the floor of
    // 6 % of the full width, 11906.
    EXPECT_EQ(printer.CurrentX(), 541);
    EXPECT_EQ(printer.CurrentY(), 7676);
    EXPECT_EQ(printer.MarginLeft(), 714);
    place_curseur(printer, 5, 80);
    EXPECT_EQ(printer.CurrentY(), 11166);
    EXPECT_EQ(printer.MarginLeft(), 595);
}

TEST(PageHelpers, ImageRectangleKeepsFractionsAndLeavesTextPosition) {
    Printer printer;
    printer.Action(DocumentAction::StartDoc);
    const double y = printer.CurrentY();
    QImage picture(10, 10, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ajoute_image_simple(printer, 5, 20, 25, 15, picture);
    // The right and bottom edges are the start plus the size: 595.3 + 25 % of 11906 is 3571.8, and
    // 3367.6 + 15 % of 16838 is 5893.3.
    EXPECT_DOUBLE_EQ(printer.X1(), 595.3);
    EXPECT_DOUBLE_EQ(printer.Y1(), 3367.6);
    EXPECT_DOUBLE_EQ(printer.X2(), 3571.8);
    EXPECT_NEAR(printer.Y2(), 5893.3, 1e-9);
    EXPECT_EQ(printer.CurrentY(), y);
    const auto& placed = std::get<PlacedPicture>(printer.document().pages.at(0).items.at(0));
    EXPECT_EQ(placed.rect, QRectF(QPointF(595.3, 3367.6), QPointF(3571.8, 5893.3)));
}

TEST(PageHelpers, TableTakesWidthsAlignmentsCellsAndSpans) {
    struct Case {
        const char* name;
        std::vector<TableSpan> spans;
        std::vector<int> firstRow;
    };
    // A span is {first column counted from 1, number of columns}. The first row then holds the
    // count at that column and 0 in the columns it covers: {2, 3} gives 1, 3, 0, 0, 1, 1, 1. In
    // the last case {6, 5} is cut to 2, as columns 6 and 7 are what is left.
    const Case cases[] = {
        {"one span covers columns 2 to 4", {{2, 3}}, {1, 3, 0, 0, 1, 1, 1}},
        {"spans from the right, each over two", {{6, 2}, {4, 2}, {2, 2}}, {1, 2, 0, 2, 0, 2, 0}},
        {"a span past the last column stops there", {{6, 5}}, {1, 1, 1, 1, 1, 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Printer printer;
        printer.Action(DocumentAction::StartDoc);
        // The three lists are the column widths, the alignments and the cell rows. The rows are
        // shorter than the seven columns on purpose: the cells left out must come back empty.
        TableRows rows{{28, 12, 12, 12, 12, 12, 12},
                       {6, 7, 7, 7, 7, 7, 7},
                       {{QString(), QStringLiteral("a")}, {QStringLiteral("b")}}};
        ajoute_tableau(printer, 7, 2, 90, rows, c.spans);
        const FlowTable& table = onlyTable(printer.document());
        ASSERT_EQ(table.columns.size(), 7U);
        EXPECT_EQ(table.columns[0].width, 2976);
        EXPECT_EQ(table.columns[6].width, 1190);
        EXPECT_EQ(table.columns[0].alignment, 6);
        EXPECT_EQ(table.columns[1].alignment, 7);
        EXPECT_TRUE(table.bordered);
        EXPECT_EQ(table.spans[0], c.firstRow);
        // Spans apply to the first row; the second keeps seven single cells.
        EXPECT_EQ(table.spans[1], std::vector<int>(7, 1));
        EXPECT_EQ(table.cells[0][1].runs().at(0).text, QStringLiteral("a"));
        EXPECT_EQ(table.cells[1][0].runs().at(0).text, QStringLiteral("b"));
        EXPECT_TRUE(table.cells[1][6].isEmpty());
    }
}

}  // namespace
}  // namespace kestrane::printing
