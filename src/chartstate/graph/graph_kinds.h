#pragma once

class QPainter;

namespace kestrane::graph {

struct GraphFrame;

// The kinds of graph, each drawn in frame.plot with the data's style.
void drawPies(QPainter& painter, const GraphFrame& frame, bool threeD);
void drawBars(QPainter& painter, const GraphFrame& frame, bool threeD);
void drawGantt(QPainter& painter, const GraphFrame& frame);
void drawLines(QPainter& painter, const GraphFrame& frame, bool logarithmic);
void drawAreas(QPainter& painter, const GraphFrame& frame);
void drawScatter(QPainter& painter, const GraphFrame& frame);
void drawPolar(QPainter& painter, const GraphFrame& frame);
void drawHighLowClose(QPainter& painter, const GraphFrame& frame);

}  // namespace kestrane::graph
