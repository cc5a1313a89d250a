/*
 * Works out the range and ticks of a value axis and places values on it. The two builders widen
 * the data's range to multiples of a round step or to whole decades, so that ticks fall on both
 * ends of the axis. ValueScale::fraction then depends on low, high and the logarithmic flag they
 * set.
 */
#include "chartstate/graph/value_scale.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace kestrane::graph {

namespace {

constexpr int kTargetSteps = 5;

// Needs a positive, finite span because of the logarithm. A span of 12 gives raw 2.4 and a step of
// 2.5; a span of 37 gives raw 7.4, above every factor, and so a step of 10.
double roundStep(double span) {
    const double raw = span / kTargetSteps;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    for (double factor : {1.0, 2.0, 2.5, 5.0}) {
        if (factor * magnitude >= raw) {
            return factor * magnitude;
        }
    }
    return 10.0 * magnitude;
}

}  // namespace

double ValueScale::fraction(double value) const {
    double at = 0.0;
    if (logarithmic) {
        at = value > 0 ? (std::log10(value) - std::log10(low)) / (std::log10(high) - std::log10(low)) : 0.0;
    } else {
        at = (value - low) / (high - low);
    }
    // A NaN would pass through clamp unchanged, so results that are not finite become 0 first; an
    // infinite value therefore lands at the bottom.
    return std::clamp(std::isfinite(at) ? at : 0.0, 0.0, 1.0);
}

ValueScale linearScale(double low, double high) {
    low = std::min(low, 0.0);
    high = std::max(high, 0.0);
    if (!std::isfinite(low) || !std::isfinite(high) || high - low <= 0.0) {
        low = 0.0;
        high = 1.0;
    }
    const double step = roundStep(high - low);
    ValueScale scale;
    scale.low = std::floor(low / step) * step;
    scale.high = std::ceil(high / step) * step;
    // From -3 to 7 the step is 2 and the ticks run from -4 to 8. The extra half step keeps the
    // last tick when repeated addition overshoots slightly.
    for (double tick = scale.low; tick <= scale.high + step / 2; tick += step) {
        // Rounding can leave a tiny remainder where 0 is meant, which would be written out as
        // such.
        scale.ticks.push_back(std::abs(tick) < step / 1e6 ? 0.0 : tick);
    }
    return scale;
}

ValueScale logarithmicScale(double low, double high) {
    ValueScale scale;
    scale.logarithmic = true;
    if (!(high > 0.0) || !std::isfinite(high)) {
        low = 1.0;
        high = 10.0;
    }
    // Without a usable low, the axis starts at the decade of 1, or of high if that is smaller: 0
    // to 0.05 gives 0.01 to 0.1.
    low = low > 0.0 && std::isfinite(low) ? low : std::min(1.0, high);
    const int first = static_cast<int>(std::floor(std::log10(low)));
    // At least one decade, so that fraction does not divide by zero: 10 to 10 becomes 10 to 100.
    const int last = std::max(first + 1, static_cast<int>(std::ceil(std::log10(high))));
    scale.low = std::pow(10.0, first);
    scale.high = std::pow(10.0, last);
    for (int decade = first; decade <= last; ++decade) {
        scale.ticks.push_back(std::pow(10.0, decade));
    }
    return scale;
}

QString tickText(double value, bool percent) {
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // Whole numbers avoid the 'g' format, which would turn 2500000 into an exponent; the bound
    // keeps the cast within qint64.
    const QString number = value == std::floor(value) && std::abs(value) < 1e15
                               ? QString::number(static_cast<qint64>(value))
                               : locale.toString(value, 'g', 6);
    return percent ? number + QStringLiteral(" %") : number;
}

}  // namespace kestrane::graph
