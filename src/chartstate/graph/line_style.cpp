/*
 * Turns a style number into drawing switches, cuts a set's line into one path for each point, and
 * paints the set point by point. Each segment is built as a cubic and halved, and each half goes
 * to the nearer end point, so a change of colour between neighbours falls in mid-segment.
 * drawLineSet relies on linePieces returning as many paths as there are points, in the same order.
 */
#include "chartstate/graph/line_style.h"

#include "chartstate/graph/graph_frame.h"

#include <QPainter>

#include <array>
#include <utility>

namespace kestrane::graph {

LineStyle lineStyle(int style) {
    static constexpr std::array<LineStyle, 8> kStyles = {{
        {true, false, false, false},
        {false, false, true, false},
        {false, false, false, true},
        {false, false, true, true},
        {true, true, false, false},
        {true, false, true, false},
        {true, false, false, true},
        {true, false, true, true},
    }};
    // The mask keeps the index within 0 to 7 for every int, negative ones too: 9 draws as style 1,
    // -1 as style 7.
    return kStyles[static_cast<std::size_t>(style & 7)];
}

namespace {

// A segment of the line as a cubic Bézier curve.
struct Cubic {
    QPointF p0, p1, p2, p3;

    // The two halves, split at its middle (de Casteljau).
    std::pair<Cubic, Cubic> halves() const {
        const QPointF p01 = (p0 + p1) / 2, p12 = (p1 + p2) / 2, p23 = (p2 + p3) / 2;
        const QPointF p012 = (p01 + p12) / 2, p123 = (p12 + p23) / 2;
        const QPointF middle = (p012 + p123) / 2;
        return {{p0, p01, p012, middle}, {middle, p123, p23, p3}};
    }
};

// The segment from point i to the next; straight segments are cubics whose
// control points lie on them.
Cubic segment(const std::vector<QPointF>& points, std::size_t i, bool smooth, bool closed) {
    const auto count = points.size();
    const QPointF& from = points[i];
    const QPointF& to = points[(i + 1) % count];
    if (!smooth) {
        return {from, from + (to - from) / 3.0, from + (to - from) * 2.0 / 3.0, to};
    }
    // Catmull-Rom through the neighbours.
    const QPointF& before = i > 0 || closed ? points[(i + count - 1) % count] : from;
    // An open line has no neighbour beyond its ends, so the end point stands in for it. With x at
    // 0, 6 and 12, the first segment gets the controls 0 + (6 - 0) / 6 = 1 and 6 - (12 - 0) / 6 =
    // 4.
    const QPointF& after = i + 2 < count || closed ? points[(i + 2) % count] : to;
    return {from, from + (to - before) / 6.0, to - (after - from) / 6.0, to};
}

}  // namespace

std::vector<QPainterPath> linePieces(const std::vector<QPointF>& points, bool smooth, bool closed) {
    const auto count = points.size();
    std::vector<QPainterPath> pieces(count);
    // A lone point has no segment but still gets an empty path, so callers can index by point.
    // With no points the loop does not run, and the modulo by count is never reached.
    const std::size_t segments = count < 2 ? 0 : (closed ? count : count - 1);
    for (std::size_t i = 0; i < segments; ++i) {
        const auto [first, second] = segment(points, i, smooth, closed).halves();
        pieces[i].moveTo(first.p0);
        pieces[i].cubicTo(first.p1, first.p2, first.p3);
        QPainterPath& next = pieces[(i + 1) % count];
        // The second half is added backwards, from the next point to the middle; the curve is the
        // same, and it forms a subpath of its own beside that point's other half.
        next.moveTo(second.p3);
        next.cubicTo(second.p2, second.p1, second.p0);
    }
    return pieces;
}

void drawLineSet(QPainter& painter, const GraphData& data, int set, const std::vector<QPointF>& points,
                 const LineStyle& style, double pen, bool closed,
                 const std::function<QPointF(const QPointF& point)>& stickFoot) {
    const std::vector<QPainterPath> pieces = linePieces(points, style.smooth, closed);
    for (std::size_t at = 0; at < points.size(); ++at) {
        // Points are numbered from 1 in the graph data but from 0 in the vectors.
        const QColor colour = pointColour(data, set, static_cast<int>(at) + 1);
        painter.setPen(QPen(colour, pen, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // drawPath fills with the current brush, so a brush left set would fill the curved pieces.
        painter.setBrush(Qt::NoBrush);
        if (style.lines) {
            painter.drawPath(pieces[at]);
        }
        if (style.sticks) {
            painter.drawLine(stickFoot(points[at]), points[at]);
        }
        if (style.symbols) {
            drawSymbol(painter, points[at], pen * 3, colour);
        }
    }
}

}  // namespace kestrane::graph
