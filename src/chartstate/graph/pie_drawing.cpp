// One pie a set, flat or tilted and extruded. The style chooses the slices'
// labels: bit 0 leaves out the lines from slice to label, bit 1 colours the
// label with its slice, bit 2 writes the slice's share instead of its label.
#include "chartstate/graph/graph_frame.h"
#include "chartstate/graph/graph_kinds.h"

#include "platform/number_format.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kestrane::graph {

namespace {

constexpr double kTilt = 0.55;        // height to width of a tilted pie
constexpr double kThickness = 0.16;   // extrusion, as a share of the radius
constexpr double kStartAngle = 90.0;  // the first slice starts at the top
constexpr int kSmallestLabelPixels = 7;
// A label starts this far from the pie's centre, in radii, and needs this
// many pixels beside its text (its gap from the line's end and its padding).
constexpr double kLabelReach = 1.24;
constexpr double kLabelMargin = 8.0;
constexpr int kLabelFlags = Qt::AlignCenter | Qt::TextWordWrap;

struct Slice {
    int point = 0;
    double start = 0.0;  // degrees, counter-clockwise from 3 o'clock as Qt counts
    double span = 0.0;   // negative: clockwise
    double share = 0.0;
};

std::vector<Slice> slicesOf(const GraphData& data, int set) {
    double total = 0.0;
    for (int point = 1; point <= data.pointCount(set); ++point) {
        total += std::max(0.0, data.value(set, point));
    }
    std::vector<Slice> slices;
    double angle = kStartAngle;
    for (int point = 1; total > 0.0 && point <= data.pointCount(set); ++point) {
        const double share = std::max(0.0, data.value(set, point)) / total;
        if (share > 0.0) {
            slices.push_back({point, angle, -share * 360.0, share});
            angle -= share * 360.0;
        }
    }
    return slices;
}

QPointF onEllipse(const QRectF& box, double degrees) {
    const double radians = degrees * std::numbers::pi / 180.0;
    return {box.center().x() + std::cos(radians) * box.width() / 2,
            box.center().y() - std::sin(radians) * box.height() / 2};
}

// The visible side of a tilted pie's slice: the part of its rim that faces
// the viewer (between 180 and 360 degrees), pushed down by `thickness`.
void drawSide(QPainter& painter, const QRectF& top, const Slice& slice, double thickness, const QColor& colour) {
    double from = std::fmod(slice.start + slice.span + 720.0, 360.0);
    double to = from - slice.span;
    for (double lowest : {180.0, 540.0}) {
        const double a = std::max(from, lowest);
        const double b = std::min(to, lowest + 180.0);
        if (b <= a) {
            continue;
        }
        QPainterPath side;
        side.moveTo(onEllipse(top, a));
        side.arcTo(top, a, b - a);
        side.lineTo(onEllipse(top.translated(0, thickness), b));
        side.arcTo(top.translated(0, thickness), b, a - b);
        side.closeSubpath();
        painter.setBrush(colour.darker(140));
        painter.drawPath(side);
    }
}

QString sliceText(const GraphData& data, const Slice& slice, bool shares) {
    return shares ? platform::formatNumber(slice.share, u"##0.#%") : data.label(slice.point);
}

void drawLabel(QPainter& painter, const GraphFrame& frame, const QRectF& cell, const QRectF& pie, const Slice& slice,
               const QString& text, int style, const QColor& colour, double drop) {
    if (text.isEmpty()) {
        return;
    }
    const double middle = slice.start + slice.span / 2;
    const QPointF rim = onEllipse(pie, middle) + QPointF(0, std::sin(middle * std::numbers::pi / 180.0) < 0 ? drop : 0);
    const double reach = (kLabelReach - 1) / 2;
    const QPointF anchor =
        onEllipse(pie.adjusted(-pie.width() * reach, -pie.height() * reach, pie.width() * reach, pie.height() * reach),
                  middle) +
        QPointF(0, std::sin(middle * std::numbers::pi / 180.0) < 0 ? drop : 0);
    const bool lines = (style & 1) == 0;
    const bool coloured = (style & 2) != 0;
    painter.save();
    if (lines) {
        painter.setPen(QPen(Qt::black, 0));
        painter.drawLine(rim, anchor);
    }
    const bool right = anchor.x() >= pie.center().x();
    const double room = std::max(8.0, right ? cell.right() - anchor.x() - 2 : anchor.x() - cell.left() - 2);
    // On one line, smaller down to the smallest size, else on several lines.
    QFont font = frame.labelFont;
    while (font.pixelSize() > kSmallestLabelPixels && QFontMetricsF(font).horizontalAdvance(text) + 4 > room) {
        font.setPixelSize(font.pixelSize() - 1);
    }
    if (QFontMetricsF(font).horizontalAdvance(text) + 4 > room) {
        font = frame.labelFont;
        while (font.pixelSize() > kSmallestLabelPixels &&
               QFontMetricsF(font).boundingRect(QRectF(0, 0, room - 4, 1e6), kLabelFlags, text).width() + 4 > room) {
            font.setPixelSize(font.pixelSize() - 1);
        }
    }
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    const QRectF needed = metrics.boundingRect(QRectF(0, 0, room - 4, 1e6), kLabelFlags, text);
    const double width = std::min(needed.width() + 4, room);
    QRectF box(right ? anchor.x() + 2 : anchor.x() - width - 2, anchor.y() - needed.height() / 2, width,
               needed.height());
    if (coloured) {
        painter.setPen(QPen(outlineColour(), 0));
        painter.setBrush(colour);
        painter.drawRect(box);
        painter.setPen(colour.lightness() < 128 ? Qt::white : Qt::black);
    } else {
        painter.setPen(Qt::black);
    }
    // A word wider than the room is shortened.
    const QString shown = needed.width() + 4 > room ? metrics.elidedText(text, Qt::ElideRight, width - 2) : text;
    painter.drawText(box, kLabelFlags, shown);
    frame.record.add(text, shown, font, metrics.boundingRect(box, kLabelFlags, shown), cell);
    painter.restore();
}

void drawOnePie(QPainter& painter, const GraphFrame& frame, int set, const QRectF& cell, bool threeD) {
    const GraphData& data = frame.data;
    const QFontMetricsF metrics(frame.labelFont);
    const QRectF room =
        cell.adjusted(cell.width() * 0.2, metrics.height() * 1.5, -cell.width() * 0.2, -metrics.height() * 1.5);
    const std::vector<Slice> slices = slicesOf(data, set);
    const int style = data.GraphStyle();
    // The labels beside the pie keep their whole width: the pie leaves it on
    // both sides, down to a pie of a third of the cell.
    double widest = 0.0;
    for (const Slice& slice : slices) {
        widest = std::max(widest, metrics.horizontalAdvance(sliceText(data, slice, (style & 4) != 0)));
    }
    const double besideLabels = (cell.width() / 2 - widest - kLabelMargin) / kLabelReach * 2;
    // Above and below, the labels reach out of the pie as well.
    const double aboveAndBelow =
        (cell.height() - metrics.height() * 2 - 4) / (threeD ? kTilt * kLabelReach + 2 * kThickness : kLabelReach);
    const double diameter =
        std::max(4.0, std::min({room.width(), threeD ? room.height() / (kTilt + kThickness) : room.height(),
                                aboveAndBelow, std::max(besideLabels, cell.width() / 3)}));
    const double height = threeD ? diameter * kTilt : diameter;
    const double thickness = threeD ? diameter / 2 * kThickness * 2 : 0.0;
    const QRectF pie(room.center().x() - diameter / 2, room.center().y() - (height + thickness) / 2, diameter, height);

    painter.save();
    painter.setPen(QPen(outlineColour(), 0));
    if (slices.empty()) {
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(pie);
    }
    if (threeD) {
        for (const Slice& slice : slices) {
            drawSide(painter, pie, slice, thickness, pointColour(data, set, slice.point));
        }
    }
    for (const Slice& slice : slices) {
        painter.setBrush(pointColour(data, set, slice.point));
        if (slice.share >= 1.0) {
            painter.drawEllipse(pie);
        } else {
            painter.drawPie(pie, qRound(slice.start * 16), qRound(slice.span * 16));
        }
    }
    painter.restore();
    for (const Slice& slice : slices) {
        drawLabel(painter, frame, cell, pie, slice, sliceText(data, slice, (style & 4) != 0), style,
                  pointColour(data, set, slice.point), thickness);
    }
}

}  // namespace

void drawPies(QPainter& painter, const GraphFrame& frame, bool threeD) {
    const int sets = frame.data.NumSets();
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(sets))));
    const int rows = (sets + columns - 1) / columns;
    const double width = frame.plot.width() / columns;
    const double height = frame.plot.height() / rows;
    for (int set = 1; set <= sets; ++set) {
        const int index = set - 1;
        const QRectF cell(frame.plot.left() + width * (index % columns), frame.plot.top() + height * (index / columns),
                          width, height);
        drawOnePie(painter, frame, set, cell, threeD);
    }
}

}  // namespace kestrane::graph
