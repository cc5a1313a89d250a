#pragma once

#include <QRectF>

class QPainter;

namespace kestrane::graph {

class GraphData;

// Draws the graph of `data` (its kind, style, legend and texts) into `area`
// on any paint device: a widget, an image, a printer or a PDF page. The
// texts take their sizes from the area's height, so that a graph drawn
// larger looks the same.
void paintGraph(QPainter& painter, const QRectF& area, const GraphData& data);

}  // namespace kestrane::graph
