#pragma once

#include <QPainterPath>
#include <QPointF>

#include <vector>

namespace kestrane::graph {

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

// The path through `points` in order: straight segments, or a smooth curve
// through every point; `closed` joins the last point to the first.
QPainterPath linePath(const std::vector<QPointF>& points, bool smooth, bool closed = false);

// The outline of a line of width `width` along `path`, to be filled.
QPainterPath strokeShape(const QPainterPath& path, double width);

}  // namespace kestrane::graph
