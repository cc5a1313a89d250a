/*
 * Keeps any French locale, fr_CA for instance, turns others such as en_US into fr_FR, and installs
 * the result process-wide.
 */
#include "platform/display_locale.h"

namespace kestrane::platform {

QLocale displayLocale(const QLocale& userLocale) {
    if (userLocale.language() == QLocale::French) {
        return userLocale;
    }
    return QLocale(QLocale::French, QLocale::France);
}

void useDisplayLocale() { QLocale::setDefault(displayLocale(QLocale::system())); }

}  // namespace kestrane::platform
