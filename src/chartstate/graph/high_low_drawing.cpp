// The high-low-close graph: at each point, a bar from the lowest to the
// highest value of the sets and a tick at the last set's value (the close).
// Style 1 leaves out the close ticks, style 2 the high-low bars, style 3
// both, marking the three values with symbols only.
#include "chartstate/graph/graph_frame.h"
#include "chartstate/graph/graph_kinds.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace kestrane::graph {

// Goes over the data twice: once for the range of all sets, which fixes the scale and so the plot,
// then point by point to draw.
void drawHighLowClose(QPainter& painter, const GraphFrame& frame) {
    const GraphData& data = frame.data;
    const int points = std::max(1, data.maxPointCount());
    const int sets = data.NumSets();
    // Starting from 0 keeps zero in the range: values from 20 to 30 ask for a scale from 0 to 30.
    double low = 0.0;
    double high = 0.0;
    for (int set = 1; set <= sets; ++set) {
        for (int point = 1; point <= data.pointCount(set); ++point) {
            low = std::min(low, data.value(set, point));
            high = std::max(high, data.value(set, point));
        }
    }
    const ValueScale scale = linearScale(low, high);
    const double tickSpace = tickTextWidth(frame, scale, false);
    // The tick texts come off the width first, because the label height depends on the band that
    // is left for each point.
    const QRectF plot = frame.plot.adjusted(
        tickSpace, 0, 0, -labelsHeight(frame, pointLabels(data), (frame.plot.width() - tickSpace) / points));
    const double band = plot.width() / points;
    const auto y = [&](double value) { return plot.bottom() - scale.fraction(value) * plot.height(); };
    // Styles 4 to 7 are drawn as style 3.
    const int style = std::clamp(data.GraphStyle(), 0, 3);
    const bool bars = style == 0 || style == 1;
    const bool closeTicks = style == 0 || style == 2;
    const double pen = std::max(3.0, frame.plot.height() / 80);

    painter.save();
    painter.fillRect(plot, plotBackground());
    drawValueAxis(painter, frame, plot, scale, true, false);
    for (int point = 1; point <= points; ++point) {
        const double x = plot.left() + band * (point - 0.5);
        drawCategoryText(painter, frame,
                         QRectF(x - band / 2, plot.bottom() + 4, band, frame.plot.bottom() - plot.bottom() - 4),
                         data.label(point));
        // value() gives 0 for a point a set does not have, so a shorter set counts as 0 there.
        double lowest = data.value(1, point);
        double highest = lowest;
        for (int set = 2; set <= sets; ++set) {
            lowest = std::min(lowest, data.value(set, point));
            highest = std::max(highest, data.value(set, point));
        }
        const double close = data.value(sets, point);
        const QColor colour = pointColour(data, 1, point);
        painter.setPen(QPen(outlineColour(), 0));
        painter.setBrush(colour);
        if (bars) {
            // Half a pen is added at both ends, so equal high and low values still show a square.
            painter.drawRect(
                QRectF(QPointF(x - pen / 2, y(highest) - pen / 2), QPointF(x + pen / 2, y(lowest) + pen / 2)));
        }
        if (closeTicks) {
            // The tick runs from the middle of the band to the right, over 30 % of its width.
            painter.drawRect(QRectF(x, y(close) - pen / 2, band * 0.3, pen));
        }
        if (!bars && !closeTicks) {
            // The close comes last and lies on top where values coincide.
            for (double value : {highest, lowest, close}) {
                drawSymbol(painter, QPointF(x, y(value)), pen * 2.5, colour);
            }
        }
    }
    painter.restore();
}

}  // namespace kestrane::graph
