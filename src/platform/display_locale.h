#pragma once

#include <QLocale>

namespace kestrane::platform {

// The locale in which the program shows numbers and dates. Its windows are
// French, so a user locale of another language (C, English …) gives French
// (France) conventions, a decimal comma above all; a French locale of any
// country is kept as it is.
QLocale displayLocale(const QLocale& userLocale);

// Makes displayLocale() of the system's locale the default of the process, so
// that every QLocale() formats numbers the French way. Called once at start-up,
// before the first window is created.
void useDisplayLocale();

}  // namespace kestrane::platform
