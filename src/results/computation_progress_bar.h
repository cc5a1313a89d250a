#pragma once

#include "results/trimester_computation.h"

class QProgressBar;

namespace kestrane::results {

// Moves `bar` by one step of a trimester computation: one further for a
// step, one further but never past 100 for a capped step. A null bar is left
// alone.
void advanceProgressBar(QProgressBar* bar, TrimesterComputation::Progress kind);

}  // namespace kestrane::results
