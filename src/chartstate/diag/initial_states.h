#pragma once

#include "chartstate/chart_model.h"

#include <optional>

namespace kestrane::chartstate {

// Number of charts of the main window's results tab.
inline constexpr int kInitialChartCount = 12;

// The stored initial state of the main window's chart `chart`: 0 to 2 are
// DIAG1(0) to DIAG1(2) (means, extent 4471 x 2805), 3 to 11 are DIAG2(0) to
// DIAG2(8) (distributions, extent 4895 x 2725). The states are built into the
// library; nullopt for an index outside 0..11.
std::optional<ChartModel> initialChartState(int chart);

}  // namespace kestrane::chartstate
