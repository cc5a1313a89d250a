#pragma once

#include <QString>

#include <vector>

namespace kestrane::graph {

// A value axis: its range, its tick values and where a value falls on it.
struct ValueScale {
    double low = 0.0;
    double high = 1.0;
    bool logarithmic = false;
    std::vector<double> ticks;

    // Where `value` falls, 0 at `low` and 1 at `high`; values out of the
    // range are held at its ends (a logarithmic axis puts 0 and below at its
    // bottom).
    double fraction(double value) const;
};

// A linear axis from `low` to `high` widened to round steps; it always
// holds 0, and an empty range becomes 0 to 1.
ValueScale linearScale(double low, double high);

// A logarithmic axis over whole decades holding the positive values of
// `low`..`high`; 1 to 10 when there are none.
ValueScale logarithmicScale(double low, double high);

// The text of a tick value in the user's locale; `percent` adds " %".
QString tickText(double value, bool percent);

}  // namespace kestrane::graph
