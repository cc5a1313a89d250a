/*
 * Shared measuring and drawing steps for the kinds of graph. A kind first asks tickTextWidth and
 * labelsHeight how much of frame.plot the texts need, shrinks its own plot by that, then draws
 * grid and texts with drawValueAxis and drawCategoryText. Both measure with the same fonts they
 * draw with, so the reserved space and the drawing must change together. Texts drawn are also
 * reported to frame.record.
 */
#include "chartstate/graph/graph_frame.h"

#include "chartstate/graph/graph_palette.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <optional>

namespace kestrane::graph {

namespace {

// Factors for QColor::darker, where 100 changes nothing: set 2 gets 112, set 14 gets 256, and from
// set 15 on the cap of 260 holds, so later sets share one shade.
constexpr int kShadePerSet = 12;
constexpr int kMaxShade = 260;
// A point label shrinks to fit its place, down to this size.
constexpr int kSmallestFitPixels = 7;

// The label font at the largest size, from its own down to the smallest a
// label takes, at which text wrapped in a box of that size fits; none when
// it fits at no size.
std::optional<QFont> fittingFont(const QFont& font, const QSizeF& size, int flags, const QString& text) {
    QFont fitting = font;
    // The last size tried is 8, as the loop stops before 7. The font must have a pixel size:
    // pixelSize() is -1 for a font sized in points, and then nothing is tried.
    for (int pixels = font.pixelSize(); pixels > kSmallestFitPixels; --pixels) {
        fitting.setPixelSize(pixels);
        const QRectF needed = QFontMetricsF(fitting).boundingRect(QRectF(QPointF(0, 0), size), flags, text);
        // The measured rectangle grows past the box when a word is too wide or the lines too many.
        // Half a pixel of excess is tolerated.
        if (needed.width() <= size.width() + 0.5 && needed.height() <= size.height() + 0.5) {
            return fitting;
        }
    }
    return std::nullopt;
}

QFont smallestFont(const QFont& font) {
    QFont smallest = font;
    smallest.setPixelSize(std::min(font.pixelSize(), kSmallestFitPixels + 1));
    // The minimum keeps a font that is already smaller than 8 pixels from growing.
    return smallest;
}

}  // namespace

void TextRecord::add(const QString& text, const QString& shown, const QFont& font, const QRectF& place,
                     const QRectF& room) const {
    if (texts_ != nullptr && !text.isEmpty()) {
        // Only the room is cut to the graph's area; the place stays as measured, even where it
        // reaches outside.
        texts_->append(chartstate::DrawnText{text, font, place, shown, room.intersected(area_)});
    }
}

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
    // The half line height is the gap beside the texts. drawValueAxis leaves half of it between
    // text and axis and subtracts it again to get the bare text width.
    return widest + metrics.height() * 0.5;
}

void drawValueAxis(QPainter& painter, const GraphFrame& frame, const QRectF& plot, const ValueScale& scale,
                   bool vertical, bool percent, const QPointF& textShift) {
    painter.save();
    painter.setFont(frame.otherFont);
    const QFontMetricsF metrics(frame.otherFont);
    // Along a horizontal axis, each text has room halfway to its neighbours;
    // when the texts are too wide for it, every other tick is written.
    const double step = scale.ticks.size() > 1 ? plot.width() / double(scale.ticks.size() - 1) : plot.width();
    const double widest = tickTextWidth(frame, scale, percent) - metrics.height() * 0.5;
    const std::size_t every = !vertical && widest + metrics.height() * 0.5 > step ? 2 : 1;
    for (std::size_t i = 0; i < scale.ticks.size(); ++i) {
        const double tick = scale.ticks[i];
        const double at = scale.fraction(tick);
        // Width 0 is a cosmetic pen, one pixel wide under any transform.
        painter.setPen(QPen(QColor(0x90, 0x90, 0x90), 0));
        const QString text = tickText(tick, percent);
        if (vertical) {
            // Painter coordinates grow downwards, so a fraction is taken off the bottom: 0.25 of a
            // 400 pixel plot lies 100 above it.
            const double y = plot.bottom() - at * plot.height();
            painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
            painter.setPen(Qt::black);
            const QRectF box = QRectF(plot.left() - tickTextWidth(frame, scale, percent), y - metrics.height() / 2,
                                      tickTextWidth(frame, scale, percent) - metrics.height() * 0.25, metrics.height())
                                   .translated(textShift);
            painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter, text);
            // The room starts at the left of frame.plot, not of plot, as the texts stand in the
            // strip between the two.
            frame.record.add(text, text, frame.otherFont,
                             metrics.boundingRect(box, Qt::AlignRight | Qt::AlignVCenter, text),
                             QRectF(QPointF(frame.plot.left(), box.top()), box.bottomRight()));
        } else {
            const double x = plot.left() + at * plot.width();
            painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
            // The grid line is already drawn, so a skipped tick loses only its text.
            if (i % every != 0) {
                continue;
            }
            painter.setPen(Qt::black);
            const double width = metrics.horizontalAdvance(text);
            const QRectF box =
                QRectF(x - width / 2, plot.bottom() + 2, width + 1, metrics.height()).translated(textShift);
            painter.drawText(box, Qt::AlignCenter, text);
            const double room = step * static_cast<double>(every);
            // box already carries textShift, so its top needs no further move; x does not, hence
            // the shift in x alone.
            frame.record.add(
                text, text, frame.otherFont, metrics.boundingRect(box, Qt::AlignCenter, text),
                QRectF(x - room / 2, box.top(), room, frame.plot.bottom() - box.top()).translated(textShift.x(), 0));
        }
    }
    // Drawn last, the border covers the ends of the grid lines.
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(plot);
    painter.restore();
}

QStringList pointLabels(const GraphData& data) {
    QStringList labels;
    for (int point = 1; point <= data.maxPointCount(); ++point) {
        labels.append(data.label(point));
    }
    return labels;
}

double labelsHeight(const GraphFrame& frame, const QStringList& labels, double band) {
    const QFontMetricsF metrics(frame.labelFont);
    const double gap = 4.0;
    double needed = metrics.height() * 3.2;
    for (const QString& label : labels) {
        // The huge height leaves the wrapping free, so only a word wider than the band can push
        // the width past it. Such a label will stand upright and needs its one-line length as
        // height.
        const QRectF across = metrics.boundingRect(QRectF(0, 0, band, 1e6), Qt::TextWordWrap, label);
        needed = std::max(needed, across.width() <= band + 0.5 ? across.height() : metrics.horizontalAdvance(label));
    }
    // With a line height of 15 the least result is 48 + 4 = 52; on a plot 200 high, a label 120
    // long asks for 124 and gets 80. The gap matches the 4 pixels that callers leave above the
    // labels.
    return std::min(needed + gap, frame.plot.height() * 0.4);
}

// Tries the text level, then upright, each at shrinking sizes, and at last takes the smallest font
// level and lets the clip cut it.
void drawCategoryText(QPainter& painter, const GraphFrame& frame, const QRectF& box, const QString& text,
                      Qt::Alignment alignment) {
    const int flags = static_cast<int>(alignment) | Qt::TextWordWrap;
    std::optional<QFont> fitting = fittingFont(frame.labelFont, box.size(), flags, text);
    // Under a category too narrow for it, the label stands upright, read
    // upwards, its end just under the axis: its box turned a quarter.
    constexpr int kUprightFlags = Qt::AlignRight | Qt::AlignVCenter | Qt::TextWordWrap;
    // Maps the turned box onto the real one: for a box 20 wide and 60 high, turned is 60 by 20,
    // its origin falls on the bottom left corner and its point (60, 0) on the top left.
    QTransform turn;
    turn.translate(box.left(), box.bottom());
    turn.rotate(-90);
    const QRectF turned(QPointF(0, 0), box.size().transposed());
    // The assignment runs only when the level try failed and the box is taller than wide. If it
    // fails too, fitting stays empty and the smallest font is used below.
    const bool upright = !fitting && box.height() > box.width() &&
                         (fitting = fittingFont(frame.labelFont, turned.size(), kUprightFlags, text)).has_value();
    const QFont font = fitting.value_or(smallestFont(frame.labelFont));
    painter.save();
    painter.setFont(font);
    painter.setPen(Qt::black);
    // Must come before the turn, since box is in unturned coordinates.
    painter.setClipRect(box, Qt::IntersectClip);
    const QFontMetricsF metrics(font);
    if (upright) {
        // Combining with the current transform keeps whatever the caller has set on the painter.
        painter.setTransform(turn, true);
        painter.drawText(turned, kUprightFlags, text);
        // The text is measured in turned coordinates, so it is mapped back before it is recorded.
        frame.record.add(text, text, font, turn.mapRect(metrics.boundingRect(turned, kUprightFlags, text)), box);
    } else {
        painter.drawText(box, flags, text);
        frame.record.add(text, text, font, metrics.boundingRect(box, flags, text), box);
    }
    painter.restore();
}

void drawBox(QPainter& painter, const QRectF& front, const QPointF& depth, const QColor& colour) {
    painter.save();
    painter.setPen(QPen(outlineColour(), 0));
    const QPolygonF top({front.topLeft(), front.topRight(), front.topRight() + depth, front.topLeft() + depth});
    const QPolygonF side(
        {front.topRight(), front.bottomRight(), front.bottomRight() + depth, front.topRight() + depth});
    // The faces are painted side, top, front, so the front's outline lies over the shared edges.
    painter.setBrush(colour.darker(150));
    painter.drawPolygon(side);
    // White cannot get lighter, so its top is darkened to stand out from the front. Black stays
    // black either way.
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
