/*
 * Each object pushes one cursor on Qt's override stack and pops it.
 */
#include "widgets/hourglass.h"

#include <QApplication>

namespace kestrane::widgets {

Hourglass::Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }

Hourglass::~Hourglass() { QApplication::restoreOverrideCursor(); }

}  // namespace kestrane::widgets
