// Areas over the points: style 0 stacks the sets, style 1 draws each set's
// area from zero, the first set in front, style 2 stacks the sets to 100 %.
#include "chartstate/graph/graph_frame.h"
#include "chartstate/graph/graph_kinds.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <vector>

namespace kestrane::graph {

namespace {

// The numbers are those of the graph style, because drawAreas casts the clamped style straight to
// this type.
enum class AreaStyle { Stacked = 0, Absolute = 1, Percent = 2 };

// For each set, the lower and upper value at each point.
struct Bands {
    // Both tables are indexed [set - 1][point - 1], and each row has maxPointCount() entries, even
    // for a set with fewer points of its own.
    std::vector<std::vector<double>> low;
    std::vector<std::vector<double>> high;
};

// Walks the sets from first to last while base holds, for each point, the top reached so far.
// Negative values count as 0, so a high never lies under its low. For values 30 and 10 at one
// point, Stacked gives 0 to 30 and 30 to 40, Absolute 0 to 30 and 0 to 10, Percent 0 to 75 and 75
// to 100.
Bands bandsOf(const GraphData& data, AreaStyle style) {
    const int points = data.maxPointCount();
    const int sets = data.NumSets();
    Bands bands;
    std::vector<double> totals(static_cast<std::size_t>(points), 0.0);
    for (int set = 1; set <= sets; ++set) {
        for (int point = 1; point <= points; ++point) {
            totals[static_cast<std::size_t>(point - 1)] += std::max(0.0, data.value(set, point));
        }
    }
    std::vector<double> base(static_cast<std::size_t>(points), 0.0);
    for (int set = 1; set <= sets; ++set) {
        std::vector<double> low(static_cast<std::size_t>(points));
        std::vector<double> high(static_cast<std::size_t>(points));
        for (int point = 1; point <= points; ++point) {
            const auto at = static_cast<std::size_t>(point - 1);
            double value = std::max(0.0, data.value(set, point));
            if (style == AreaStyle::Percent) {
                // A point whose total is 0 gets bands of no height instead of a division by zero.
                value = totals[at] > 0.0 ? value * 100.0 / totals[at] : 0.0;
            }
            low[at] = style == AreaStyle::Absolute ? 0.0 : base[at];
            high[at] = low[at] + value;
            base[at] = high[at];
        }
        bands.low.push_back(low);
        bands.high.push_back(high);
    }
    return bands;
}

}  // namespace

void drawAreas(QPainter& painter, const GraphFrame& frame) {
    const GraphData& data = frame.data;
    const auto style = static_cast<AreaStyle>(std::clamp(data.GraphStyle(), 0, 2));
    const Bands bands = bandsOf(data, style);
    double top = 0.0;
    for (const auto& high : bands.high) {
        for (double value : high) {
            top = std::max(top, value);
        }
    }
    const bool percent = style == AreaStyle::Percent;
    const ValueScale scale = percent ? linearScale(0.0, 100.0) : linearScale(0.0, top);
    const int points = std::max(1, data.maxPointCount());
    const double tickSpace = tickTextWidth(frame, scale, percent);
    // The label height depends on the room between points, so this spacing is worked out before
    // the plot gets its final height. Both margins at the left are already taken off, so it equals
    // the later step when there are several points.
    const double across = (frame.plot.width() - tickSpace) / std::max(1, points - 1);
    const QRectF plot = frame.plot.adjusted(
        tickSpace, 0, 0,
        -labelsHeight(frame, pointLabels(data), std::min(across, (frame.plot.width() - tickSpace) / 2)));
    // The first and last points sit on the plot's edges, so n points make n - 1 gaps: 4 points
    // over a width of 300 lie at 0, 100, 200 and 300. A lone point goes to the centre.
    const double step = points > 1 ? plot.width() / (points - 1) : plot.width();
    const auto x = [&](int point) { return points > 1 ? plot.left() + step * (point - 1) : plot.center().x(); };
    const auto y = [&](double value) { return plot.bottom() - scale.fraction(value) * plot.height(); };

    painter.save();
    painter.fillRect(plot, plotBackground());
    drawValueAxis(painter, frame, plot, scale, true, percent);
    for (int point = 1; point <= points; ++point) {
        const double width = std::min(step, plot.width() / 2);
        drawCategoryText(
            painter, frame,
            QRectF(x(point) - width / 2, plot.bottom() + 4, width, frame.plot.bottom() - plot.bottom() - 4),
            data.label(point));
    }
    // Set only after the axis and labels, which reach outside the plot and would be cut off by it.
    painter.setClipRect(plot);
    // Runs backwards so that the first set is painted last and stays in front where areas from
    // zero overlap.
    for (int set = data.NumSets(); set >= 1; --set) {
        const auto& low = bands.low[static_cast<std::size_t>(set - 1)];
        const auto& high = bands.high[static_cast<std::size_t>(set - 1)];
        QPolygonF shape;
        for (int point = 1; point <= points; ++point) {
            shape << QPointF(x(point), y(high[static_cast<std::size_t>(point - 1)]));
        }
        // The lower edge is followed from right to left, so that the two edges join into one ring
        // that doesn't cross itself.
        for (int point = points; point >= 1; --point) {
            shape << QPointF(x(point), y(low[static_cast<std::size_t>(point - 1)]));
        }
        // With one point the ring would have no width, so the band becomes a rectangle across the
        // whole plot.
        if (points == 1) {
            shape = QPolygonF(QRectF(QPointF(plot.left(), y(high[0])), QPointF(plot.right(), y(low[0]))));
        }
        QPainterPath path;
        path.addPolygon(shape);
        path.closeSubpath();
        // Each point colours the band of the area that runs halfway to its neighbours.
        for (int point = 1; point <= data.pointCount(set); ++point) {
            // The clip is saved for each point: intersecting with the previous point's strip would
            // leave next to nothing to fill.
            painter.save();
            painter.setClipRect(QRectF(x(point) - step / 2, plot.top(), step, plot.height()), Qt::IntersectClip);
            painter.fillPath(path, pointColour(data, set, point));
            painter.restore();
        }
        painter.setPen(QPen(outlineColour(), 0));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    }
    painter.restore();
}

}  // namespace kestrane::graph
