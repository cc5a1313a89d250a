#pragma once

#include "chartstate/drawn_text.h"

#include <QList>
#include <QRectF>

class QPainter;

namespace kestrane::graph {

class GraphData;

// Draws the graph of `data` (its kind, style, legend and texts) into `area`
// on any paint device: a widget, an image, a printer or a PDF page. The
// texts take their sizes from the area's height, so that a graph drawn
// larger looks the same. Each text drawn is added to `texts` when given,
// with the room it had.
void paintGraph(QPainter& painter, const QRectF& area, const GraphData& data,
                QList<chartstate::DrawnText>* texts = nullptr);

}  // namespace kestrane::graph
