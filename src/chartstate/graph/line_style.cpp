#include "chartstate/graph/line_style.h"

#include <QPainterPathStroker>

#include <array>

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
    return kStyles[static_cast<std::size_t>(style & 7)];
}

QPainterPath linePath(const std::vector<QPointF>& points, bool smooth, bool closed) {
    QPainterPath path;
    if (points.empty()) {
        return path;
    }
    const auto count = points.size();
    path.moveTo(points.front());
    const std::size_t segments = closed ? count : count - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        const QPointF& from = points[i];
        const QPointF& to = points[(i + 1) % count];
        if (!smooth) {
            path.lineTo(to);
            continue;
        }
        // Catmull-Rom through the neighbours, as cubic Bézier control points.
        const QPointF& before = i > 0 || closed ? points[(i + count - 1) % count] : from;
        const QPointF& after = i + 2 < count || closed ? points[(i + 2) % count] : to;
        path.cubicTo(from + (to - before) / 6.0, to - (after - from) / 6.0, to);
    }
    if (closed) {
        path.closeSubpath();
    }
    return path;
}

QPainterPath strokeShape(const QPainterPath& path, double width) {
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setJoinStyle(Qt::RoundJoin);
    stroker.setCapStyle(Qt::RoundCap);
    return stroker.createStroke(path);
}

}  // namespace kestrane::graph
