#pragma once

#include <QLocale>
#include <QString>
#include <QStringView>

namespace kestrane::platform {

// Formats a number with a display pattern of the program ("0.0", "0.0#",
// "##0.##%", "##0.00%", "#0.0"): '0' is a digit always shown, '#' a digit shown
// only when significant, '.' the locale's decimal separator and a final '%'
// multiplies by 100 and appends "%". Rounds half away from zero on the decimal
// value as written (2.675 → "2.68"); a value without decimals left shows no
// separator ("50%", not "50,%"); a value that rounds to zero shows no sign.
QString formatNumber(double value, QStringView pattern, const QLocale& locale = QLocale());

}  // namespace kestrane::platform
