#include "chartstate/graph/graph_frame.h"

#include "chartstate/graph/graph_palette.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace kestrane::graph {

namespace {

constexpr int kShadePerSet = 12;
constexpr int kMaxShade = 260;
// A point label shrinks to fit its place, down to this size.
constexpr int kSmallestFitPixels = 7;

}  // namespace

QColor pointColour(const GraphData& data, int set, int point) {
    const QColor colour = paletteColour(data.colour(set, point));
    return set <= 1 ? colour : colour.darker(std::min(kMaxShade, 100 + kShadePerSet * (set - 1)));
}

QColor outlineColour() { return QColor(0x20, 0x20, 0x20); }

QColor plotBackground() { return QColor(0xCC, 0xCC, 0xCC); }

double tickTextWidth(const GraphFrame& frame, const ValueScale& scale, bool percent) {
    const QFontMetricsF metrics(frame.otherFont);
    double widest = 0.0;
    for (double tick : scale.ticks) {
        widest = std::max(widest, metrics.horizontalAdvance(tickText(tick, percent)));
    }
    return widest + metrics.height() * 0.5;
}

void drawValueAxis(QPainter& painter, const GraphFrame& frame, const QRectF& plot, const ValueScale& scale,
                   bool vertical, bool percent, const QPointF& textShift) {
    painter.save();
    painter.setFont(frame.otherFont);
    const QFontMetricsF metrics(frame.otherFont);
    for (double tick : scale.ticks) {
        const double at = scale.fraction(tick);
        painter.setPen(QPen(QColor(0x90, 0x90, 0x90), 0));
        const QString text = tickText(tick, percent);
        if (vertical) {
            const double y = plot.bottom() - at * plot.height();
            painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
            painter.setPen(Qt::black);
            const QRectF box(plot.left() - tickTextWidth(frame, scale, percent), y - metrics.height() / 2,
                             tickTextWidth(frame, scale, percent) - metrics.height() * 0.25, metrics.height());
            painter.drawText(box.translated(textShift), Qt::AlignRight | Qt::AlignVCenter, text);
        } else {
            const double x = plot.left() + at * plot.width();
            painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
            painter.setPen(Qt::black);
            const double width = metrics.horizontalAdvance(text);
            painter.drawText(
                QRectF(x - width / 2, plot.bottom() + 2, width + 1, metrics.height()).translated(textShift),
                Qt::AlignCenter, text);
        }
    }
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(plot);
    painter.restore();
}

void drawCategoryText(QPainter& painter, const QFont& font, const QRectF& box, const QString& text,
                      Qt::Alignment alignment) {
    const int flags = static_cast<int>(alignment) | Qt::TextWordWrap;
    QFont fitting = font;
    for (int size = font.pixelSize(); size > kSmallestFitPixels; --size) {
        fitting.setPixelSize(size);
        const QRectF needed = QFontMetricsF(fitting).boundingRect(box, flags, text);
        if (needed.width() <= box.width() + 0.5 && needed.height() <= box.height() + 0.5) {
            break;
        }
    }
    painter.save();
    painter.setFont(fitting);
    painter.setPen(Qt::black);
    painter.setClipRect(box, Qt::IntersectClip);
    painter.drawText(box, flags, text);
    painter.restore();
}

void drawBox(QPainter& painter, const QRectF& front, const QPointF& depth, const QColor& colour) {
    painter.save();
    painter.setPen(QPen(outlineColour(), 0));
    const QPolygonF top({front.topLeft(), front.topRight(), front.topRight() + depth, front.topLeft() + depth});
    const QPolygonF side(
        {front.topRight(), front.bottomRight(), front.bottomRight() + depth, front.topRight() + depth});
    painter.setBrush(colour.darker(150));
    painter.drawPolygon(side);
    painter.setBrush(colour.lighter(115).rgb() == colour.rgb() ? colour.darker(115) : colour.lighter(115));
    painter.drawPolygon(top);
    painter.setBrush(colour);
    painter.drawRect(front);
    painter.restore();
}

void drawSymbol(QPainter& painter, const QPointF& at, double size, const QColor& colour) {
    painter.save();
    painter.setPen(QPen(outlineColour(), 0));
    painter.setBrush(colour);
    painter.drawRect(QRectF(at.x() - size / 2, at.y() - size / 2, size, size));
    painter.restore();
}

}  // namespace kestrane::graph
