#pragma once

#include <QColor>
#include <QFont>
#include <QString>

namespace kestrane::chartstate {

// A colour stored as 0x00BBGGRR.
QColor fromColorRef(qint32 colorRef);

// The font a chart draws with: the family (Arial becomes the metric-compatible
// Liberation Sans), the size in points (6 when not positive, at most 144) and the style
// bits 1 bold, 2 italic, 4 underline, 8 strike-out.
QFont chartFont(const QString& family, int pointSize, int style);

}  // namespace kestrane::chartstate
