/*
 * Loads a chart's starting model from the serialized states in the Qt resources, or gives nothing
 * when the index, the opening or the reading fails.
 */
#include "chartstate/diag/initial_states.h"

#include "chartstate/chart_state_format.h"

#include <QFile>

namespace kestrane::chartstate {

namespace {

// Numbering restarts at chart 3, so chart 4 is DIAG2_1.
QString resourceName(int chart) {
    const QString name = chart < 3 ? QStringLiteral("DIAG1_%1").arg(chart) : QStringLiteral("DIAG2_%1").arg(chart - 3);
    return QStringLiteral(":/chartstate/initial/%1.ser").arg(name);
}

}  // namespace

std::optional<ChartModel> initialChartState(int chart) {
    if (chart < 0 || chart >= kInitialChartCount) {
        return std::nullopt;
    }
    QFile file(resourceName(chart));
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    ChartModel model;
    if (!ChartStateReader().read(file.readAll(), model)) {
        return std::nullopt;
    }
    return model;
}

}  // namespace kestrane::chartstate
