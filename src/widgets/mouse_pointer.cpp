/*
 * Maps a pointer shape to a Qt cursor and pushes it on the application's stack of override cursors
 * on construction; destruction pops the top entry, so these objects must end in reverse order.
 */
#include "widgets/mouse_pointer.h"

#include <QApplication>

namespace kestrane::widgets {

namespace {

Qt::CursorShape cursorOf(PointerShape shape) {
    switch (shape) {
    case PointerShape::Hourglass:
        return Qt::WaitCursor;
    case PointerShape::ArrowWithHourglass:
        return Qt::BusyCursor;
    case PointerShape::Arrow:
        return Qt::ArrowCursor;
    }
    return Qt::WaitCursor;
}

}  // namespace

MousePointer::MousePointer(PointerShape shape) { QApplication::setOverrideCursor(cursorOf(shape)); }

MousePointer::~MousePointer() { QApplication::restoreOverrideCursor(); }

}  // namespace kestrane::widgets
