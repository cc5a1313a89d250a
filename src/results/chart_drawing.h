#pragma once

#include "platform/status.h"
#include "results/trimester_results.h"

namespace kestrane::chartstate {
class DIAG;
}  // namespace kestrane::chartstate

namespace kestrane::results {

// Gives `chart` the figures: loads the template from `folder` when the
// figures name one, defines data set 0 "First", sets the colours, legend,
// title and value axis, and redraws. A template that cannot be loaded leaves
// the chart's state as it was; the chart is drawn all the same and the
// template's failure is returned.
Status drawChart(chartstate::DIAG& chart, const ChartFigures& figures, const QString& folder);

}  // namespace kestrane::results
