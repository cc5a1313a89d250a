#pragma once

#include "program/dialogs.h"

#include <QString>

namespace kestrane::import {

// Asks through `dialogs` until the answer, without its leading and trailing
// blanks, is not empty and holds at most `maxLength` characters; an empty
// answer or a cancel is told "Vous devez saisir au moins 1 caractère,
// recommancez !", a longer one is told that it does not fit. Returns the
// trimmed answer.
QString saisie_non_vide(const QString& title, const QString& prompt, int maxLength, program::Dialogs& dialogs);

}  // namespace kestrane::import
