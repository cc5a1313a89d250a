#pragma once

#include <QPainterPath>
#include <QPointF>

#include <functional>
#include <vector>

class QPainter;

namespace kestrane::graph {

class GraphData;

// What a style of the line kinds (lines, log/lin, polar) draws:
// 0 lines, 1 symbols, 2 sticks, 3 sticks and symbols, 4 smooth lines,
// 5 lines and symbols, 6 lines and sticks, 7 lines, sticks and symbols.
struct LineStyle {
    bool lines = false;
    bool smooth = false;
    bool symbols = false;
    bool sticks = false;
};

LineStyle lineStyle(int style);

// The line through `points` in order (straight segments, or a smooth curve
// through every point; `closed` joins the last point to the first) cut into
// one piece a point: the piece of a point runs from halfway along the
// segment before it to halfway along the segment after it.
std::vector<QPainterPath> linePieces(const std::vector<QPointF>& points, bool smooth, bool closed = false);

// Draws set `set` through `points` (one a point) as the style says: each
// point's piece of line, its stick from `stickFoot` of the point, and its
// symbol, in the point's colour, with lines `pen` wide.
void drawLineSet(QPainter& painter, const GraphData& data, int set, const std::vector<QPointF>& points,
                 const LineStyle& style, double pen, bool closed,
                 const std::function<QPointF(const QPointF& point)>& stickFoot);

}  // namespace kestrane::graph
