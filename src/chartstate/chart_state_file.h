#pragma once

#include "chartstate/chart_model.h"

#include <QString>

namespace kestrane::chartstate {

// Loads the chart-state file sFilename into the model. The model's data sets
// are discarded first, whatever follows. When the file cannot be opened or is
// damaged (a length past its end, a list not filling its blob, an unsupported
// text prefix), false is returned and every other property keeps its value;
// error, when given, receives the cause. On success the model holds the file's
// state with every DataSet handle set to 0.
bool SerializeLoadFile(ChartModel& model, const QString& sFilename, QString* error = nullptr);

// Writes the model to sFilename through a temporary file renamed over it, so
// that a failed save (folder not writable, disk full) leaves any former file
// whole. Returns false on failure, with the cause in error when given.
bool SerializeSaveFile(const ChartModel& model, const QString& sFilename, QString* error = nullptr);

}  // namespace kestrane::chartstate
