#pragma once

#include "printing/document.h"

#include <QImage>

#include <optional>

namespace kestrane::printing {

// The document actions: start the document, start a new page, end it.
enum class DocumentAction { StartDoc = 3, NewPage = 4, EndDoc = 6 };

// Builds a document the way the program's printed pages are described: text
// paragraphs that flow down the page from the text position, pictures placed
// in rectangles, tables drawn at the text position, a header and a footer.
// Every position and size is in twips from the page's top left. Text that no
// longer fits above the bottom margin goes on to a new page.
class Printer {
public:
    // `paper`: the sheet's portrait size. Margins start at one inch.
    explicit Printer(QSizeF paper = kA4Twips, QString fontFamily = QStringLiteral("Liberation Sans"));

    // Set before the document starts; a landscape page is laid out across.
    void setOrientation(Orientation orientation);

    double PageWidth() const;
    double PageHeight() const;
    double MarginLeft() const { return margins_.left(); }
    double MarginRight() const { return margins_.right(); }
    double MarginTop() const { return margins_.top(); }
    double MarginBottom() const { return margins_.bottom(); }
    // The left edge of the paragraphs and tables printed from now on.
    void setMarginLeft(double twips) { margins_.setLeft(twips); }

    // The text position: CurrentY is where the next paragraph or table
    // starts; CurrentX is kept as set for the callers that read it back (a
    // paragraph or table begins at the left margin).
    double CurrentX() const { return currentX_; }
    double CurrentY() const { return currentY_; }
    void setCurrentX(double twips) { currentX_ = twips; }
    void setCurrentY(double twips) { currentY_ = twips; }

    // The rectangle of the next picture: left, top, right, bottom.
    double X1() const { return x1_; }
    double Y1() const { return y1_; }
    double X2() const { return x2_; }
    double Y2() const { return y2_; }
    void setX1(double twips) { x1_ = twips; }
    void setY1(double twips) { y1_ = twips; }
    void setX2(double twips) { x2_ = twips; }
    void setY2(double twips) { y2_ = twips; }
    // Draws `picture` stretched into the rectangle X1, Y1, X2, Y2 of the
    // current page without moving the text position. A null picture places
    // nothing: its place stays empty. Nothing is drawn over a text: the
    // rectangle's top goes below every text of the page it would cover, its
    // bottom stays, and a rectangle left without height places nothing.
    void setPicture(const QImage& picture);
    // Draws `drawing` into that rectangle the same way; the RTF copy carries
    // it as a picture drawn at print resolution. A null drawing places nothing.
    void setDrawing(const std::shared_ptr<const Drawing>& drawing);

    // The style of what is printed next.
    void setFontSize(double points) { font_.points = points; }
    void setFontBold(bool bold) { font_.bold = bold; }
    void setEmphasis(bool emphasis) { font_.emphasis = emphasis; }
    void setTextAlign(Alignment alignment) { alignment_ = alignment; }

    // Prints a paragraph at the text position between the margins, then
    // moves the text position below it; an empty text gives an empty line. A
    // line of text that would cross a picture of the page goes below it.
    void Paragraph(const RichText& text);

    // Repeated on every page, in the top and the bottom margin.
    void setHeader(const PageBand& band) { header_ = band; }
    void setFooter(const PageBand& band) { footer_ = band; }

    // StartDoc begins a new document (dropping any earlier one) on its first
    // page; NewPage goes to a new page; EndDoc completes the document.
    void Action(DocumentAction action);

    // Tables: the border of the next table (0 none, any other value a thin
    // line around every cell), then a definition between StartTable and
    // EndTable. EndTable draws the table at the left margin and the text
    // position, never above the paragraphs already printed on the page, and
    // moves the text position below it. A table that does not fit goes on on
    // the next page, but its first rows (its headings and its first row of
    // figures) never part: when they do not fit together the table starts on
    // the next page. Rows and columns count from 1.
    void setTableBorder(int style) { tableBorder_ = style; }
    void StartTable();
    void setTableRows(int rows);
    void setTableColumns(int columns);
    void setColumnWidth(int column, double twips);
    void setColumnAlignment(int column, int code);
    void setCellText(int row, int column, const RichText& text);
    // The cell covers `columns` columns from its own.
    void setCellSpan(int row, int column, int columns);
    void EndTable();

    // The document as built so far.
    const Document& document() const { return document_; }

private:
    struct TableDefinition {
        int rows = 0;
        std::vector<TableColumn> columns;
        std::vector<std::vector<RichText>> cells;
        std::vector<std::vector<int>> spans;
    };

    enum class State { Idle, Building, Ended };

    void startDocument();
    // A page break of the caller's (explicit) or of text that did not fit.
    void newPage(bool explicitBreak);
    void endDocument();
    // Anything printed outside a document starts one.
    void ensureStarted();
    Page& page() { return document_.pages.back(); }
    double bottomLimit() const { return PageHeight() - margins_.bottom(); }
    // The top of `line` moved down below every picture of the page it crosses.
    double belowPictures(QRectF line);
    // The rectangle X1, Y1, X2, Y2 with its top below every text of the page
    // it would cover.
    QRectF pictureRectClearOfText();
    void placeBand(Page& target, const PageBand& band, int pageNumber, double top, double height) const;
    void resizeCells();
    // The row's height; draws it on the current page from `top` when asked.
    double layoutRow(const TableDefinition& table, std::size_t row, double top, bool draw);

    QSizeF paper_;
    QString fontFamily_;
    Orientation orientation_ = Orientation::Portrait;
    QMarginsF margins_;
    double currentX_ = 0;
    double currentY_ = 0;
    double x1_ = 0;
    double y1_ = 0;
    double x2_ = 0;
    double y2_ = 0;
    double paragraphBottom_ = 0;  // below the last paragraph of the current page
    TextFont font_;
    Alignment alignment_ = Alignment::Left;
    PageBand header_;
    PageBand footer_;
    int tableBorder_ = 0;
    std::optional<TableDefinition> table_;
    Document document_;
    State state_ = State::Idle;
};

}  // namespace kestrane::printing
