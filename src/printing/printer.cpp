/*
 * Turns print calls into two records of the same document: pages of items placed at fixed
 * positions, for painting, and a flow of blocks, for the RTF copy. Text, pictures and page breaks
 * go into both, except that breaks made because text did not fit stay out of the flow. A document
 * is opened by StartDoc or by the first thing printed, and EndDoc adds the header and footer to
 * its pages. currentY_ and paragraphBottom_ carry the position from one call to the next and start
 * afresh on a new page.
 */
#include "printing/printer.h"

#include "printing/page_painter.h"
#include "printing/text_layout.h"

#include <algorithm>

namespace kestrane::printing {

namespace {

constexpr double kDefaultMargin = kTwipsPerInch;
// The resolution of the pictures a drawing gives the RTF copy.
constexpr double kRtfPictureDpi = 300;

double alignedOffset(Alignment alignment, double room, double width) {
    switch (alignment) {
    case Alignment::Right:
        return room - width;
    case Alignment::Center:
        return (room - width) / 2;
    case Alignment::Left:
        break;
    }
    return 0;
}

}  // namespace

Printer::Printer(QSizeF paper, QString fontFamily)
    : paper_(paper),
      fontFamily_(std::move(fontFamily)),
      margins_(kDefaultMargin, kDefaultMargin, kDefaultMargin, kDefaultMargin) {
    currentX_ = margins_.left();
    currentY_ = margins_.top();
}

void Printer::setOrientation(Orientation orientation) { orientation_ = orientation; }

// paper_ keeps its portrait size; a landscape page only swaps the two sides here and in
// PageHeight.
double Printer::PageWidth() const { return orientation_ == Orientation::Portrait ? paper_.width() : paper_.height(); }

double Printer::PageHeight() const { return orientation_ == Orientation::Portrait ? paper_.height() : paper_.width(); }

void Printer::setPicture(const QImage& picture) {
    // Must come before the rectangle is worked out, since page() needs a document with at least
    // one page.
    ensureStarted();
    const QRectF rect = pictureRectClearOfText();
    if (picture.isNull() || rect.isEmpty()) {
        return;
    }
    page().items.emplace_back(PlacedPicture{rect, picture});
    document_.flow.emplace_back(FlowPicture{rect, picture});
}

void Printer::setDrawing(const std::shared_ptr<const Drawing>& drawing) {
    ensureStarted();
    const QRectF rect = pictureRectClearOfText();
    if (!drawing || rect.isEmpty()) {
        return;
    }
    page().items.emplace_back(PlacedDrawing{rect, drawing});
    // The flow takes pictures only, so the drawing is rendered for it: 1440 twips become 300
    // pixels. The page keeps the drawing itself.
    document_.flow.emplace_back(FlowPicture{rect, drawnImage(*drawing, rect.size(), kRtfPictureDpi)});
}

// The corners may come in any order. A rectangle from 1000 to 4000 that meets a text from 900 to
// 1300 keeps 1300 to 4000; a text reaching down to 4200 leaves it no height, and the callers then
// place nothing. The top only ever moves down, so the loop ends.
QRectF Printer::pictureRectClearOfText() {
    QRectF rect = QRectF(QPointF(x1_, y1_), QPointF(x2_, y2_)).normalized();
    bool moved = true;
    while (moved && !rect.isEmpty()) {
        moved = false;
        for (const PageItem& item : page().items) {
            const auto* text = std::get_if<PlacedText>(&item);
            if (text == nullptr) {
                continue;
            }
            const QRectF bounds = textBounds(*text, fontFamily_);
            if (bounds.intersects(rect)) {
                rect.setTop(std::min(bounds.bottom(), rect.bottom()));
                moved = true;
            }
        }
    }
    return rect;
}

void Printer::Paragraph(const RichText& text) {
    ensureStarted();
    const double left = margins_.left();
    const double room = PageWidth() - margins_.right() - left;
    // The flow gets the whole paragraph once, before it is cut into lines, so that the reader of
    // the RTF copy can break it afresh.
    document_.flow.emplace_back(FlowParagraph{text, font_, alignment_, left});
    for (const LaidLine& line : layoutText(text, font_, fontFamily_, room)) {
        const double x = left + alignedOffset(alignment_, room, line.width);
        if (line.width > 0) {
            currentY_ = belowPictures(QRectF(x, currentY_, line.width, line.height));
        }
        if (currentY_ + line.height > bottomLimit() && currentY_ > margins_.top()) {
            newPage(false);
        }
        placeLine(page(), line, x, currentY_);
        currentY_ += line.height;
        // The maximum keeps the lowest point reached even if the caller moves CurrentY back up;
        // EndTable relies on it.
        paragraphBottom_ = std::max(paragraphBottom_, currentY_);
    }
}

// Repeats until a pass moves nothing, because a move can push the line into a picture already
// passed over. With pictures at 2000 to 3000 and then 1000 to 2000, a line at 1500 first goes to
// 2000 and in the next pass to 3000.
double Printer::belowPictures(QRectF line) {
    bool moved = true;
    while (moved) {
        moved = false;
        for (const PageItem& item : page().items) {
            const auto* picture = std::get_if<PlacedPicture>(&item);
            const auto* drawing = std::get_if<PlacedDrawing>(&item);
            const QRectF* covered = picture ? &picture->rect : drawing ? &drawing->rect : nullptr;
            if (covered && covered->intersects(line)) {
                line.moveTop(covered->bottom());
                moved = true;
            }
        }
    }
    return line.top();
}

void Printer::Action(DocumentAction action) {
    switch (action) {
    case DocumentAction::StartDoc:
        startDocument();
        break;
    case DocumentAction::NewPage:
        // Outside a document this gives two pages: the first one of the new document and the one
        // added next.
        ensureStarted();
        newPage(true);
        break;
    case DocumentAction::EndDoc:
        ensureStarted();
        endDocument();
        break;
    }
}

void Printer::ensureStarted() {
    if (state_ != State::Building) {
        startDocument();
    }
}

// Copies paper, orientation and margins as they stand now. The header and footer are read only in
// endDocument, so they may still be set while the document is being built.
void Printer::startDocument() {
    document_ = Document();
    document_.paper = paper_;
    document_.orientation = orientation_;
    document_.margins = margins_;
    document_.fontFamily = fontFamily_;
    document_.pages.emplace_back();
    currentX_ = margins_.left();
    currentY_ = margins_.top();
    paragraphBottom_ = 0;
    table_.reset();
    state_ = State::Building;
}

void Printer::newPage(bool explicitBreak) {
    document_.pages.emplace_back();
    if (explicitBreak) {
        document_.flow.emplace_back(FlowPageBreak{});
    }
    currentY_ = margins_.top();
    paragraphBottom_ = 0;
}

// The bands come last, when every page exists. Until then they are not among the items, so they
// neither push pictures down nor count as text.
void Printer::endDocument() {
    document_.header = header_;
    document_.footer = footer_;
    const double height = PageHeight();
    for (std::size_t index = 0; index < document_.pages.size(); ++index) {
        const int number = static_cast<int>(index) + 1;
        placeBand(document_.pages.at(index), header_, number, 0, document_.margins.top());
        placeBand(document_.pages.at(index), footer_, number, height - document_.margins.bottom(),
                  document_.margins.bottom());
    }
    state_ = State::Ended;
}

void Printer::placeBand(Page& target, const PageBand& band, int pageNumber, double top, double height) const {
    const double left = document_.margins.left();
    const double room = PageWidth() - document_.margins.right() - left;
    const TextFont font{band.points, false, false};
    const auto place = [&](const RichText& text, Alignment alignment) {
        // The number goes in before the layout, since its width counts when the line is centred.
        const auto lines = layoutText(text.withPageNumber(pageNumber), font, fontFamily_, room);
        double y = top + (height - linesHeight(lines)) / 2;
        for (const LaidLine& line : lines) {
            placeLine(target, line, left + alignedOffset(alignment, room, line.width), y);
            y += line.height;
        }
    };
    if (!band.left.isEmpty()) {
        place(band.left, Alignment::Left);
    }
    if (!band.centre.isEmpty()) {
        place(band.centre, Alignment::Center);
    }
}

}  // namespace kestrane::printing
