#pragma once

#include "chartstate/diag/chart_content.h"
#include "printing/document.h"

namespace kestrane::chartstate {

// A chart as it stood when taken, drawn for paper: laid out afresh for
// the rectangle the page gives it (paper_chart.h).
class PaperChartDrawing : public printing::Drawing {
public:
    explicit PaperChartDrawing(ChartContent content) : content_(std::move(content)) {}

    void paint(QPainter& painter, const QRectF& rect) const override;

private:
    ChartContent content_;
};

}  // namespace kestrane::chartstate
