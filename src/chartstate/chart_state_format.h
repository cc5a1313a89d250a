#pragma once

#include "chartstate/chart_model.h"
#include "platform/status.h"

#include <QByteArray>
#include <QByteArrayView>

namespace kestrane::chartstate {

// Version written in the header of every chart state.
inline constexpr quint32 kChartStateVersion = 0x00010000;

// The bytes of a chart state: header (version, the model's extent, property
// mask 0), the single values, the chart-wide lists and the per-data-set lists,
// texts in Windows-1252. Lists that are never stored are written as empty blobs.
QByteArray encodeChartState(const ChartModel& model);

// Reads a chart state with every length checked against the bytes left in the
// input and in its blob; a list must fill its blob exactly. The version and
// the property mask are read and not checked. Bytes after the last blob are
// not read (bytesRead() tells where the state ended).
class ChartStateReader {
public:
    // On success the model holds the state read (handles as stored); on
    // failure the model is untouched and the failure names the offset, the
    // property and the cause.
    Status read(QByteArrayView bytes, ChartModel& model);

    qsizetype bytesRead() const { return bytesRead_; }
    quint32 version() const { return version_; }
    quint32 propertyMask() const { return propertyMask_; }

private:
    qsizetype bytesRead_ = 0;
    quint32 version_ = 0;
    quint32 propertyMask_ = 0;
};

}  // namespace kestrane::chartstate
