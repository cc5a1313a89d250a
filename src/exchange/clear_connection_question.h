#pragma once

#include <QString>

class QWidget;

namespace kestrane::exchange {

// Asks the user, in a message box over `parent`, whether the password and
// the files may go in the clear to `server`, which refuses encryption. "Non"
// is the default answer.
bool askClearConnection(QWidget* parent, const QString& server);

}  // namespace kestrane::exchange
