/*
 * Gives the fixed moment while one is set, otherwise the system's local time.
 */
#include "platform/clock.h"

namespace kestrane::platform {

QDateTime Clock::now() const { return fixed_ ? *fixed_ : QDateTime::currentDateTime(); }

}  // namespace kestrane::platform
