/*
 * Hands each paint call, with the stored chart content, to the paper chart painter.
 */
#include "chartstate/diag/paper_chart_drawing.h"

#include "chartstate/diag/paper_chart.h"

namespace kestrane::chartstate {

void PaperChartDrawing::paint(QPainter& painter, const QRectF& rect) const { paintPaperChart(painter, content_, rect); }

}  // namespace kestrane::chartstate
