// Feeds arbitrary bytes to the chart-state reader. A state that reads must
// survive the round trip: its encoding reads back, and encodes to the same
// bytes again.
#include "chartstate/chart_state_format.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using kestrane::chartstate::ChartModel;
using kestrane::chartstate::ChartStateReader;
using kestrane::chartstate::encodeChartState;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ChartModel model;
    ChartStateReader reader;
    if (!reader.read(QByteArrayView(data, static_cast<qsizetype>(size)), model)) {
        return 0;
    }
    const QByteArray encoded = encodeChartState(model);
    ChartModel reread;
    if (!ChartStateReader().read(encoded, reread) || encodeChartState(reread) != encoded) {
        std::abort();
    }
    return 0;
}
