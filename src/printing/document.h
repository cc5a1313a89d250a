#pragma once

#include "printing/rich_text.h"

#include <QImage>
#include <QLineF>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>

#include <memory>
#include <variant>
#include <vector>

class QPainter;

namespace kestrane::printing {

// Every length of a document is in twips: 1/1440 inch, 1/20 point.
constexpr double kTwipsPerInch = 1440.0;
constexpr double kTwipsPerPoint = 20.0;

// A4 paper, portrait.
constexpr QSizeF kA4Twips(11906.0, 16838.0);

enum class Orientation { Portrait, Landscape };

// Paragraph alignment, by the codes callers pass: 0 left, 1 right, 2 centred.
enum class Alignment { Left = 0, Right = 1, Center = 2 };

// Column alignment codes of a table: 6 left, 7 centred, both vertically
// centred in the row; any other code puts the text at the cell's top left.
constexpr int kColumnLeft = 6;
constexpr int kColumnCentre = 7;

// Size and style of printed text. Emphasis is drawn in italics.
struct TextFont {
    double points = 10.0;
    bool bold = false;
    bool emphasis = false;
    friend bool operator==(const TextFont&, const TextFont&) = default;
};

// What is drawn on a page, positioned in twips from the page's top left.
struct PlacedText {
    QPointF baseline;  // left end of the text's baseline
    TextFont font;
    QString text;
};
struct PlacedPicture {
    QRectF rect;  // the picture is stretched into it
    QImage image;
};
struct PlacedFrame {
    QRectF rect;  // a thin border
};

// A figure that draws itself with lines and texts, laid out for the size it
// is given, so that it prints sharp and its texts stay text.
class Drawing {
public:
    virtual ~Drawing() = default;
    // Draws into `rect`; the painter's units are twips.
    virtual void paint(QPainter& painter, const QRectF& rect) const = 0;
};
struct PlacedDrawing {
    QRectF rect;
    std::shared_ptr<const Drawing> drawing;
};
using PageItem = std::variant<PlacedText, PlacedPicture, PlacedFrame, PlacedDrawing>;

struct Page {
    std::vector<PageItem> items;  // drawn in this order
};

// The same document as a word processor reads it: paragraphs and tables in
// the order they were printed, pictures at their place on the page.
struct FlowParagraph {
    RichText text;
    TextFont font;
    Alignment alignment = Alignment::Left;
    double left = 0;  // left margin, from the page's left edge
};
struct TableColumn {
    double width = 0;
    int alignment = kColumnLeft;
};
struct FlowTable {
    double left = 0;  // from the page's left edge
    TextFont font;
    bool bordered = true;
    std::vector<TableColumn> columns;
    // cells[row][column]; span[row][column] is the number of columns the cell
    // covers (1 for a plain cell, 0 for a cell covered by one to its left).
    std::vector<std::vector<RichText>> cells;
    std::vector<std::vector<int>> spans;
};
struct FlowPicture {
    QRectF rect;   // on the page where it stands
    QImage image;  // a drawing comes here drawn at print resolution
};
struct FlowPageBreak {};
using FlowBlock = std::variant<FlowParagraph, FlowTable, FlowPicture, FlowPageBreak>;

// The text of a header or a footer: a part at the left and a centred part.
struct PageBand {
    RichText left;
    RichText centre;
    double points = 10.0;  // size of the runs that set none
    bool isEmpty() const { return left.isEmpty() && centre.isEmpty(); }
};

// A built document: its pages as drawn and its flow for the RTF copy.
struct Document {
    QSizeF paper = kA4Twips;  // portrait size of the sheet
    Orientation orientation = Orientation::Portrait;
    QMarginsF margins;  // margins when the document started
    QString fontFamily;
    PageBand header;
    PageBand footer;
    std::vector<Page> pages;
    std::vector<FlowBlock> flow;

    // The page as laid out, across for a landscape document.
    QSizeF pageSize() const { return orientation == Orientation::Portrait ? paper : paper.transposed(); }
};

}  // namespace kestrane::printing
