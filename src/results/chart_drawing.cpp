#include "results/chart_drawing.h"

#include "chartstate/diag/diag.h"

namespace kestrane::results {

void drawChart(chartstate::DIAG& chart, const ChartFigures& figures, const QString& folder) {
    chart.SerializeLoadFile(folder + figures.templateFile);
    chart.DefineGroupDataSet(0, QStringLiteral("First"), figures.x, figures.y, figures.points, figures.groups);
    for (const auto& [group, colour] : figures.colours) {
        chart.setGPlotLineColor(0, group, colour);
    }
    chart.setSLegendStrings(figures.legend);
    chart.setTitleString(0, figures.title);
    if (figures.fixedValueAxis) {
        chart.setAxisAutoAxis(1, false);
    }
    chart.UpdateGraph();
}

}  // namespace kestrane::results
