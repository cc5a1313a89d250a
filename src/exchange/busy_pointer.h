#pragma once

#include <QApplication>

namespace kestrane::exchange {

// The pointer `Shape` for as long as it lives, over any other, restored on
// every way out.
template <Qt::CursorShape Shape>
class ScopedPointer {
public:
    ScopedPointer() { QApplication::setOverrideCursor(Shape); }
    ~ScopedPointer() { QApplication::restoreOverrideCursor(); }
    ScopedPointer(const ScopedPointer&) = delete;
    ScopedPointer& operator=(const ScopedPointer&) = delete;
};

// The arrow with an hourglass of a long exchange.
using BusyPointer = ScopedPointer<Qt::BusyCursor>;
// The default arrow over a busy pointer: a message shown in the middle of an
// exchange.
using ArrowPointer = ScopedPointer<Qt::ArrowCursor>;

}  // namespace kestrane::exchange
