#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

namespace kestrane::chartstate {

// A text that a chart or graph draws: the text it means to show, its font
// and its place (the rectangle the whole text takes as drawn). The chart and
// graph controls also tell what a user sees of it: the characters they drew
// (fewer when they had to shorten it) and the room it had (the rectangle it is
// clipped to, or the space left between what is drawn around it); a text is
// read whole when it was drawn unshortened and its place lies in its room.
struct DrawnText {
    QString text;
    QFont font;
    QRectF place;
    QString shown;
    QRectF room;

    // Drawn unshortened and inside its room, a half pixel of rounding allowed.
    bool readWhole() const { return shown == text && room.adjusted(-0.5, -0.5, 0.5, 0.5).contains(place); }
};

}  // namespace kestrane::chartstate
