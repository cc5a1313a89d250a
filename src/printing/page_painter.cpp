/*
 * Draws the pages of a finished layout onto paper or into pictures. paintPage replays one page's
 * placed items in their stored order through ItemPainter, so later items cover earlier ones.
 * renderPages and drawnImage both scale the painter until one unit is a twip, because the items
 * and drawings carry twip coordinates.
 */
#include "printing/page_painter.h"

#include "printing/text_layout.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

namespace kestrane::printing {

namespace {

constexpr double kFrameWidth = 10;  // half a point

// Visitor for one page item; it holds references only, so the painter and the document must
// outlive it.
struct ItemPainter {
    QPainter& painter;
    const QString& family;

    void operator()(const PlacedText& text) const {
        painter.setFont(twipsFont(family, text.font));
        painter.setPen(Qt::black);
        painter.drawText(text.baseline, text.text);
    }
    void operator()(const PlacedPicture& picture) const { painter.drawImage(picture.rect, picture.image); }
    void operator()(const PlacedDrawing& drawing) const {
        // A drawing may change the pen, brush or transform; save and restore keep that from
        // reaching the items after it.
        painter.save();
        drawing.drawing->paint(painter, drawing.rect);
        painter.restore();
    }
    void operator()(const PlacedFrame& frame) const {
        painter.setPen(QPen(Qt::black, kFrameWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(frame.rect);
    }
};

}  // namespace

void paintPage(QPainter& painter, const Document& document, std::size_t index) {
    if (index >= document.pages.size()) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    const ItemPainter draw{painter, document.fontFamily};
    for (const PageItem& item : document.pages[index].items) {
        std::visit(draw, item);
    }
    painter.restore();
}

QImage drawnImage(const Drawing& drawing, QSizeF twips, double dpi) {
    // 1440 by 720 twips at 300 dpi give 300 by 150 pixels. A side that rounds to 0 gives a null
    // image.
    const QSize pixels = (twips * dpi / kTwipsPerInch).toSize();
    if (pixels.isEmpty()) {
        return QImage();
    }
    QImage image(pixels, QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(dpi / kTwipsPerInch, dpi / kTwipsPerInch);
    drawing.paint(painter, QRectF(QPointF(0, 0), twips));
    return image;
}

bool renderPages(const Document& document, QPagedPaintDevice& device, int first, int last) {
    const int count = static_cast<int>(document.pages.size());
    first = std::max(1, first);
    last = std::min(count, last);
    const QPageSize size(document.paper / kTwipsPerPoint, QPageSize::Point);
    const auto orientation =
        document.orientation == Orientation::Portrait ? QPageLayout::Portrait : QPageLayout::Landscape;
    // The paper size is the portrait one and the orientation turns it; the layout is set before
    // begin so that it already holds for the first sheet.
    device.setPageLayout(QPageLayout(size, orientation, QMarginsF()));
    QPainter painter;
    if (!painter.begin(&device)) {
        return false;
    }
    for (int number = first; number <= last; ++number) {
        // begin has already opened the first sheet, so a new one is needed only between pages.
        if (number > first) {
            device.newPage();
        }
        // Without the reset each page would multiply its scale onto the one before.
        painter.resetTransform();
        painter.scale(device.logicalDpiX() / kTwipsPerInch, device.logicalDpiY() / kTwipsPerInch);
        paintPage(painter, document, static_cast<std::size_t>(number - 1));
    }
    return painter.end();
}

}  // namespace kestrane::printing
