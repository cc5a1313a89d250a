/*
 * Keeps the data the program is filling apart from the copy last shown. Drawing mode 2 copies the
 * first over the second and mode 1 drops the copy, so changes to the data stay unseen until the
 * next mode 2. The screen, the images, the clipboard and the list of texts all go through
 * paintPicture, which draws the shown copy or, without one, the background and the note.
 */
#include "chartstate/graph/graph.h"

#include "chartstate/graph/graph_painter.h"

#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace kestrane::graph {

namespace {

const QColor kClearBackground(0xEE, 0xEE, 0xEE);

// The note in the middle of the area, its size following the area's height
// as the graph's own texts do.
void paintNote(QPainter& painter, const QRectF& area, const QString& note, QList<chartstate::DrawnText>* texts) {
    painter.save();
    QFont font = painter.font();
    // A height of 320 gives 20 pixels; small areas stay at 10.
    font.setPixelSize(std::max(10, static_cast<int>(area.height() / 16)));
    painter.setFont(font);
    painter.setPen(Qt::black);
    constexpr int kFlags = Qt::AlignCenter | Qt::TextWordWrap;
    painter.drawText(area, kFlags, note);
    painter.restore();
    if (texts != nullptr) {
        texts->append(
            chartstate::DrawnText{note, font, QFontMetricsF(font).boundingRect(area, kFlags, note), note, area});
    }
}

}  // namespace

Graph::Graph(QWidget* parent) : QWidget(parent) { setMinimumSize(120, 80); }

void Graph::setDrawMode(int mode) {
    drawMode_ = mode;
    if (mode == kClear) {
        shown_.reset();
        update();
    } else if (mode == kDraw) {
        shown_ = data_;
        update();
    } else if (mode == kCopy) {
        // Copies the graph as shown, without changes made to the data since the last mode 2.
        if (QClipboard* clipboard = QGuiApplication::clipboard()) {
            clipboard->setImage(Picture());
        }
    }
}

void Graph::setDataReset(int reset) {
    if (reset == 1) {
        // Leaves the shown copy alone, so the graph stays on screen until the drawing mode changes
        // it.
        data_.DataReset();
    }
}

QStringList Graph::legendEntries() const { return shown_ ? shown_->legend() : QStringList(); }

void Graph::setNote(const QString& text) {
    note_ = text;
    update();
}

QImage Graph::renderImage(QSize size) const {
    const QSize target = size.isEmpty() ? this->size() : size;
    // Still empty when the control itself has no size to fall back on.
    if (target.isEmpty()) {
        return QImage();
    }
    QImage image(target, QImage::Format_ARGB32_Premultiplied);
    image.fill(kClearBackground);
    QPainter painter(&image);
    paintPicture(painter, QRectF(QPointF(0, 0), QSizeF(target)));
    return image;
}

QImage Graph::renderImage(QSize size, qreal pixelRatio) const {
    if (size.isEmpty() || pixelRatio <= 0) {
        return QImage();
    }
    QImage image(size * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    // Must be set before the painter starts, so that it works in units of size: 400 by 300 at
    // ratio 2 fills 800 by 600 pixels with the same layout.
    image.setDevicePixelRatio(pixelRatio);
    image.fill(kClearBackground);
    QPainter painter(&image);
    paintPicture(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

void Graph::paintPicture(QPainter& painter, const QRectF& area, QList<chartstate::DrawnText>* texts) const {
    if (shown_) {
        paintGraph(painter, area, *shown_, texts);
        return;
    }
    painter.fillRect(area, kClearBackground);
    if (!note_.isEmpty()) {
        paintNote(painter, area, note_, texts);
    }
}

QList<chartstate::DrawnText> Graph::drawnTexts(QSize size) const {
    QList<chartstate::DrawnText> texts;
    const QSize target = size.isEmpty() ? this->size() : size;
    if (target.isEmpty()) {
        return texts;
    }
    // The image only gives the painter something to draw on; its pixels are dropped and the
    // collected texts kept.
    QImage image(target, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    paintPicture(painter, QRectF(QPointF(0, 0), QSizeF(target)), &texts);
    return texts;
}

void Graph::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    paintPicture(painter, QRectF(rect()));
}

void Graph::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        emit DblClick();
    }
}

}  // namespace kestrane::graph
