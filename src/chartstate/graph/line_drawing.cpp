// Lines over the points, on a linear or a logarithmic value axis, and the
// scatter graph of the points against their numbers.
#include "chartstate/graph/graph_frame.h"
#include "chartstate/graph/graph_kinds.h"
#include "chartstate/graph/line_style.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace kestrane::graph {

namespace {

// One pass collects both ranges. A logarithmic axis cannot show 0 or less, so it starts from the
// lowest positive value: 0, 0.2 and 5 give 0.2 to 5. A lowestPositive of 0 means that none was
// found.
ValueScale scaleOf(const GraphData& data, bool logarithmic) {
    double low = 0.0;
    double high = 0.0;
    double lowestPositive = 0.0;
    for (int set = 1; set <= data.NumSets(); ++set) {
        for (int point = 1; point <= data.pointCount(set); ++point) {
            const double value = data.value(set, point);
            low = std::min(low, value);
            high = std::max(high, value);
            if (value > 0.0 && (lowestPositive == 0.0 || value < lowestPositive)) {
                lowestPositive = value;
            }
        }
    }
    return logarithmic ? logarithmicScale(lowestPositive, high) : linearScale(low, high);
}

struct PointAxes {
    QRectF plot;
    double band = 1.0;
    ValueScale scale;

    // Points sit in the middle of their bands: with bands of 40 pixels, point 1 is 20 from the
    // left and point 2 is 60.
    QPointF at(int point, double value) const {
        return {plot.left() + band * (point - 0.5), plot.bottom() - scale.fraction(value) * plot.height()};
    }
};

// Lines, sticks and symbols of every set in the point colours.
void drawSets(QPainter& painter, const GraphData& data, const PointAxes& axes, const LineStyle& style, double pen) {
    // The height of value 0 on the axis, handed on below as the foot under each point.
    const double base = axes.plot.bottom() - axes.scale.fraction(0.0) * axes.plot.height();
    // Runs backwards so that the first set is painted last, over the others.
    for (int set = data.NumSets(); set >= 1; --set) {
        std::vector<QPointF> points;
        for (int point = 1; point <= data.pointCount(set); ++point) {
            points.push_back(axes.at(point, data.value(set, point)));
        }
        drawLineSet(painter, data, set, points, style, pen, false,
                    [base](const QPointF& point) { return QPointF(point.x(), base); });
    }
}

}  // namespace

// The order of the layout matters: the scale decides the tick texts, their width decides the band,
// and the band decides the height of the labels. Only then are plot and band final and at()
// usable.
void drawLines(QPainter& painter, const GraphFrame& frame, bool logarithmic) {
    const GraphData& data = frame.data;
    PointAxes axes;
    axes.scale = scaleOf(data, logarithmic);
    const int points = std::max(1, data.maxPointCount());
    const double tickSpace = tickTextWidth(frame, axes.scale, false);
    axes.plot = frame.plot.adjusted(tickSpace, 0, 0,
                                    -labelsHeight(frame, pointLabels(data), (frame.plot.width() - tickSpace) / points));
    axes.band = axes.plot.width() / points;
    painter.save();
    painter.fillRect(axes.plot, plotBackground());
    drawValueAxis(painter, frame, axes.plot, axes.scale, true, false);
    for (int point = 1; point <= points; ++point) {
        drawCategoryText(painter, frame,
                         QRectF(axes.plot.left() + axes.band * (point - 1), axes.plot.bottom() + 4, axes.band,
                                frame.plot.bottom() - axes.plot.bottom() - 4),
                         data.label(point));
    }
    // Set after the labels, which lie below the plot and would be cut. It leaves one band of space
    // at the left, right and top, but none at the bottom, so lines and symbols stay off the
    // labels.
    painter.setClipRect(axes.plot.adjusted(-axes.band, -axes.band, axes.band, 0));
    // The pen is 2 pixels up to a plot height of 300 and grows with it from there.
    drawSets(painter, data, axes, lineStyle(data.GraphStyle()), std::max(2.0, frame.plot.height() / 150));
    painter.restore();
}

void drawScatter(QPainter& painter, const GraphFrame& frame) {
    const GraphData& data = frame.data;
    const ValueScale values = scaleOf(data, false);
    // The point numbers run one past the last point, so that no point sits on the plot's side.
    const ValueScale numbers = linearScale(0.0, std::max(1, data.maxPointCount()) + 1);
    // Below the plot, one text line and 4 pixels are kept for the point numbers; labels are not
    // written in this kind.
    const QRectF plot =
        frame.plot.adjusted(tickTextWidth(frame, values, false), 0, -4, -QFontMetricsF(frame.otherFont).height() - 4);
    painter.save();
    painter.fillRect(plot, plotBackground());
    drawValueAxis(painter, frame, plot, values, true, false);
    drawValueAxis(painter, frame, plot, numbers, false, false);
    // The diameter of a symbol, 6 pixels up to a plot height of 240.
    const double size = std::max(6.0, frame.plot.height() / 40);
    for (int set = data.NumSets(); set >= 1; --set) {
        for (int point = 1; point <= data.pointCount(set); ++point) {
            // The position comes from the same scale as the number axis, so a point stands exactly
            // over its number.
            const QPointF at(plot.left() + numbers.fraction(point) * plot.width(),
                             plot.bottom() - values.fraction(data.value(set, point)) * plot.height());
            painter.setPen(QPen(outlineColour(), 0));
            painter.setBrush(pointColour(data, set, point));
            painter.drawEllipse(at, size / 2, size / 2);
            // A point may lie on a line of the value axis (0 is its bottom side), not across a side.
            const QString name = data.label(point).isEmpty() ? QString::number(point) : data.label(point);
            // No text is painted here; the symbol's square is recorded under the name. The room is
            // half a symbol taller at top and bottom, since a point on the plot's edge reaches
            // that far out.
            frame.record.add(name, name, frame.otherFont, QRectF(at.x() - size / 2, at.y() - size / 2, size, size),
                             plot.adjusted(0, -size / 2, 0, size / 2));
        }
    }
    painter.restore();
}

}  // namespace kestrane::graph
