#pragma once

#include "chartstate/chart_model.h"
#include "platform/status.h"

#include <QString>

namespace kestrane::chartstate {

// Loads the chart-state file sFilename into the model. The model's data sets
// are discarded first, whatever follows. When the file cannot be opened or is
// damaged (a length past its end, a list not filling its blob, an unsupported
// text prefix), the failure names the file and the cause and every other
// property keeps its value. On success the model holds the file's state with
// every DataSet handle set to 0.
Status SerializeLoadFile(ChartModel& model, const QString& sFilename);

// Writes the model to sFilename through a temporary file renamed over it, so
// that a failed save (folder not writable, disk full) leaves any former file
// whole and a symbolic link bearing the name is replaced, never written
// through. A failure names the file and the cause.
Status SerializeSaveFile(const ChartModel& model, const QString& sFilename);

}  // namespace kestrane::chartstate
