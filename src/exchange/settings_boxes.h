#pragma once

#include "exchange/settings_file.h"

#include <QList>
#include <QStringList>

#include <utility>

class QLineEdit;

namespace kestrane::exchange {

// The text boxes of an exchange dialog that show the records of the settings
// file, each with its record number (LumarIni).
using SettingsBoxes = QList<std::pair<int, QLineEdit*>>;

// Fills each box with its record. The failures' messages, each once.
QStringList litParametres(const SettingsFile& settings, const SettingsBoxes& boxes);

// Writes each box's text as its record ("Sauver les modifications"). The
// failures' messages, but for those already told in this run. A box holding
// a control character, which would reach the server as a command of its
// own, is refused with a message naming it, and nothing is written.
QStringList ecritParametres(SettingsFile& settings, const SettingsBoxes& boxes);

}  // namespace kestrane::exchange
