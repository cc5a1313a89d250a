#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

namespace kestrane::chartstate {

// A text that a chart draws: its characters, its font and its place.
struct DrawnText {
    QString text;
    QFont font;
    QRectF place;
};

}  // namespace kestrane::chartstate
