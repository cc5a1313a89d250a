// The polar graph: point p of n at the angle p/n of a turn clockwise from
// the top, at a distance from the centre that grows with its value; the
// style draws lines, symbols and sticks as on the line graph.
#include "chartstate/graph/graph_frame.h"
#include "chartstate/graph/graph_kinds.h"
#include "chartstate/graph/line_style.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kestrane::graph {

namespace {

// In radians, counter-clockwise from 3 o'clock. Point 1 is at pi/2, the top, and later points
// subtract from it, which turns clockwise: of 4 points, point 2 is at 0 (right) and point 3 at
// -pi/2 (bottom).
double angleOf(int point, int points) { return std::numbers::pi / 2 - 2 * std::numbers::pi * (point - 1) / points; }

// The sine is negated because y grows downwards on the painter.
QPointF polarPoint(const QPointF& centre, double radius, double angle) {
    return centre + QPointF(std::cos(angle) * radius, -std::sin(angle) * radius);
}

}  // namespace

void drawPolar(QPainter& painter, const GraphFrame& frame) {
    const GraphData& data = frame.data;
    // At least 1, since angleOf divides by it; a graph without points still gets one spoke.
    const int points = std::max(1, data.maxPointCount());
    // Starting at 0 means negative values never set the range; ValueScale::fraction holds them at
    // 0, which puts them on the centre.
    double high = 0.0;
    for (int set = 1; set <= data.NumSets(); ++set) {
        for (int point = 1; point <= data.pointCount(set); ++point) {
            high = std::max(high, data.value(set, point));
        }
    }
    const ValueScale scale = linearScale(0.0, high);
    const double labelHeight = QFontMetricsF(frame.labelFont).height();
    const QPointF centre = frame.plot.center();
    // The circle leaves 15% of the plot's width on either side and one and a half label heights
    // above and below for the labels, but never shrinks below a radius of 4.
    const double radius =
        std::max(4.0, std::min(frame.plot.width() * 0.35, frame.plot.height() / 2 - labelHeight * 1.5));

    painter.save();
    painter.setPen(QPen(QColor(0x90, 0x90, 0x90), 0));
    painter.setBrush(plotBackground());
    painter.drawEllipse(centre, radius, radius);
    // The disc is filled first; the rings must then be unfilled, or each larger one would cover
    // those inside it.
    painter.setBrush(Qt::NoBrush);
    painter.setFont(frame.otherFont);
    for (double tick : scale.ticks) {
        const double r = scale.fraction(tick) * radius;
        painter.setPen(QPen(QColor(0x90, 0x90, 0x90), 0));
        painter.drawEllipse(centre, r, r);
        painter.setPen(Qt::black);
        const QString text = tickText(tick, false);
        // Just above the lowest point of the ring, slightly right of the vertical through the
        // centre.
        const QPointF baseline = centre + QPointF(2, r - 2);
        painter.drawText(baseline, text);
        // The bounding rectangle is relative to the text's origin, so it is moved to the baseline
        // to record where the text really stands.
        frame.record.add(text, text, frame.otherFont,
                         QFontMetricsF(frame.otherFont).boundingRect(text).translated(baseline), frame.plot);
    }
    for (int point = 1; point <= points; ++point) {
        const double angle = angleOf(point, points);
        painter.setPen(QPen(QColor(0x90, 0x90, 0x90), 0));
        painter.drawLine(centre, polarPoint(centre, radius, angle));
        const QPointF at = polarPoint(centre, radius + labelHeight * 0.8, angle);
        const double side = std::cos(angle);
        QRectF box;
        Qt::Alignment alignment;
        // True within about 17 degrees of the vertical. With 12 points, 30 degrees apart, only
        // points 1 and 7 qualify; their neighbours have a cosine of 0.5 and are written beside the
        // circle.
        if (std::abs(side) < 0.3) {
            // Above or below the circle: centred, as wide as the graph allows.
            const double width = frame.plot.width() * 0.4;
            const bool above = std::sin(angle) > 0;
            box = QRectF(at.x() - width / 2, above ? at.y() - labelHeight : at.y() - labelHeight / 2, width,
                         labelHeight * 1.1);
            alignment = Qt::AlignHCenter | Qt::AlignVCenter;
        } else {
            const double width = frame.plot.width() / 2 - radius;
            // The box starts half a label height above the anchor, so with top alignment the first
            // line is level with the end of the spoke.
            box = QRectF(side > 0 ? at.x() : at.x() - width, at.y() - labelHeight / 2, width, labelHeight * 2);
            alignment = (side > 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignTop;
        }
        drawCategoryText(painter, frame, box, data.label(point), alignment);
    }

    const LineStyle style = lineStyle(data.GraphStyle());
    const double pen = std::max(2.0, frame.plot.height() / 150);
    // Drawn from the last set to the first, so that set 1 ends up on top.
    for (int set = data.NumSets(); set >= 1; --set) {
        std::vector<QPointF> at;
        for (int point = 1; point <= data.pointCount(set); ++point) {
            // The angle uses the largest point count, not the set's own, to keep every set on the
            // same spokes. A shorter set stops early, and the closed line runs from its last point
            // straight back to its first.
            at.push_back(polarPoint(centre, scale.fraction(data.value(set, point)) * radius, angleOf(point, points)));
        }
        drawLineSet(painter, data, set, at, style, pen, true, [centre](const QPointF&) { return centre; });
    }
    painter.restore();
}

}  // namespace kestrane::graph
