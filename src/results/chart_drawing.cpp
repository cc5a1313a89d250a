/*
 * Applies a set of figures to a chart, template first, so that the data, colours, legend and title
 * are set on top of what it loads.
 */
#include "results/chart_drawing.h"

#include "chartstate/diag/diag.h"

namespace kestrane::results {

Status drawChart(chartstate::DIAG& chart, const ChartFigures& figures, const QString& folder) {
    Status loaded;
    if (!figures.templateFile.isEmpty()) {
        loaded = chart.SerializeLoadFile(folder + figures.templateFile);
    }
    chartstate::ChartModel& model = chart.model();
    model.DefineGroupDataSet(0, QStringLiteral("First"), figures.x, figures.y, figures.points, figures.groups);
    for (const auto& [group, colour] : figures.colours) {
        model.setGPlotLineColor(0, group, colour);
    }
    model.setSLegendStrings(figures.legend);
    model.setTitleString(0, figures.title);
    // Automatic scaling is only switched off here; without the flag the chart keeps the setting it
    // has.
    if (figures.fixedValueAxis) {
        model.setAxisAutoAxis(1, false);
    }
    chart.UpdateGraph();
    return loaded;
}

}  // namespace kestrane::results
