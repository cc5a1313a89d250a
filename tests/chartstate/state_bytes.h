#pragma once

#include "chartstate/chart_model.h"

#include <QByteArray>

namespace kestrane::chartstate::testing {

// Offset of the text SLegendFont, the first field after the fixed-width part.
inline constexpr qsizetype kFirstTextOffset = 220;

// Offset just past the text whose prefix starts at `at`.
qsizetype textEnd(const QByteArray& state, qsizetype at);

// Offset of the length of blob `index`, counting the 96 chart-wide lists then
// the 11 x 32 per-data-set lists.
qsizetype blobOffset(const QByteArray& state, int index);

// Index of the blob of data set `dataSet`'s list `property`.
int blobIndex(DataSetProperty property, int dataSet);

quint32 u32At(const QByteArray& bytes, qsizetype at);
void putU32(QByteArray& bytes, qsizetype at, quint32 value);

// A state with every single value and every list away from its default, the
// lists at lengths other than their defaults (AxisTitleColor with 30016
// elements), texts with characters beyond ASCII.
ChartModel stateAwayFromDefaults();

}  // namespace kestrane::chartstate::testing
