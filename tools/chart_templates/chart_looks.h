#pragma once

#include "chartstate/chart_model.h"

namespace kestrane::chartstate {

// The look of the three means charts: bars at 1 to 3 labelled NAR, DOC, ARI,
// Y fixed from 0 to 4, legend shown, groups blue, red and yellow.
ChartModel narDocAriLook();

// The look of the nine distribution charts: bars at 1 to 5 labelled "Cat. 1"
// to "Cat. 4" and "Non passé", Y fixed from 0 to 100, legend shown, groups
// green, cyan, red, yellow and blue.
ChartModel categLook();

// Initial state of a means chart: its look with demonstration bars.
ChartModel meansInitialState();

// Initial state of a distribution chart: its look with demonstration bars.
ChartModel distributionInitialState();

}  // namespace kestrane::chartstate
