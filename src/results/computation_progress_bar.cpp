/*
 * Moves a progress bar on by one for each reported step.
 */
#include "results/computation_progress_bar.h"

#include <QProgressBar>

namespace kestrane::results {

namespace {

constexpr int kCappedProgress = 100;

}  // namespace

void advanceProgressBar(QProgressBar* bar, TrimesterComputation::Progress kind) {
    if (!bar) {
        return;
    }
    switch (kind) {
    case TrimesterComputation::Progress::CappedStep:
        // From 99 the bar goes to 100 and then stays there, however many capped steps follow.
        bar->setValue(qMin(kCappedProgress, bar->value() + 1));
        return;
    case TrimesterComputation::Progress::Step:
        bar->setValue(bar->value() + 1);
        return;
    }
}

}  // namespace kestrane::results
