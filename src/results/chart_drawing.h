#pragma once

#include "results/trimester_results.h"

namespace kestrane::chartstate {
class DIAG;
}  // namespace kestrane::chartstate

namespace kestrane::results {

// Gives `chart` the figures: loads the template from `folder` when the
// figures name one (a template that cannot be loaded leaves the chart's state
// as it was), defines data set 0 "First", sets the colours, legend, title and
// value axis, and redraws.
void drawChart(chartstate::DIAG& chart, const ChartFigures& figures, const QString& folder);

}  // namespace kestrane::results
