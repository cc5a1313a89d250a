/*
 * Shows the wait cursor while an Hourglass lives; nested ones stack in Qt.
 */
#include "shell/common/hourglass.h"

#include <QApplication>

namespace kestrane::shell {

Hourglass::Hourglass() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

Hourglass::~Hourglass() {
    QApplication::restoreOverrideCursor();
}

}  // namespace kestrane::shell
