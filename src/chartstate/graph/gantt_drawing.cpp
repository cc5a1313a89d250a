// A Gantt graph: one row a point, where each set's value is a stretch that
// follows the previous set's; style 0 puts the rows against each other,
// style 1 leaves space between them.
#include "chartstate/graph/graph_frame.h"
#include "chartstate/graph/graph_kinds.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace kestrane::graph {

// Goes over the rows twice: first to find the longest sum, which sets the scale, then to draw.
// Values 3 and 2 in one row give stretches from 0 to 3 and from 3 to 5.
void drawGantt(QPainter& painter, const GraphFrame& frame) {
    const GraphData& data = frame.data;
    const int rows = data.maxPointCount();
    double longest = 0.0;
    for (int point = 1; point <= rows; ++point) {
        double end = 0.0;
        for (int set = 1; set <= data.NumSets(); ++set) {
            end += std::max(0.0, data.value(set, point));
        }
        longest = std::max(longest, end);
    }
    const ValueScale scale = linearScale(0.0, longest);
    const QFontMetricsF labelMetrics(frame.labelFont);
    // The row labels get the width of 16 average characters, but at most 30 % of the plot, and a
    // line of the other font stays free below.
    QRectF plot = frame.plot.adjusted(std::min(frame.plot.width() * 0.3, labelMetrics.averageCharWidth() * 16), 0, 0,
                                      -QFontMetricsF(frame.otherFont).height() - 4);
    painter.save();
    painter.fillRect(plot, plotBackground());
    drawValueAxis(painter, frame, plot, scale, false, false);
    const double band = plot.height() / std::max(1, rows);
    // Style 1 keeps 60 % of the band and the rest is split above and below: a band of 50 gives a
    // bar of 30 with 10 on each side.
    const double thickness = data.GraphStyle() == 1 ? band * 0.6 : band;
    painter.setPen(QPen(outlineColour(), 0));
    for (int point = 1; point <= rows; ++point) {
        const double top = plot.top() + band * (point - 1) + (band - thickness) / 2;
        drawCategoryText(
            painter, frame,
            QRectF(frame.plot.left(), plot.top() + band * (point - 1), plot.left() - frame.plot.left() - 4, band),
            data.label(point), Qt::AlignRight | Qt::AlignVCenter);
        double start = 0.0;
        for (int set = 1; set <= data.NumSets(); ++set) {
            // A negative value takes no length, just as in the first pass, so a stretch never runs
            // back over the one before it.
            const double end = start + std::max(0.0, data.value(set, point));
            painter.setBrush(pointColour(data, set, point));
            painter.drawRect(QRectF(QPointF(plot.left() + scale.fraction(start) * plot.width(), top),
                                    QPointF(plot.left() + scale.fraction(end) * plot.width(), top + thickness)));
            start = end;
        }
    }
    painter.restore();
}

}  // namespace kestrane::graph
