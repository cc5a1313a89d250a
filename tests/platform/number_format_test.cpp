/*
 * Checks the formatting of numbers by pattern, where 0 is a digit that is always shown, # one
 * shown only when needed, and % multiplies by 100. A table in the French locale covers rounding,
 * signs and optional digits; a few values in an English locale show that the decimal separator
 * comes from the locale and not from the pattern.
 */
#include "platform/number_format.h"

#include <gtest/gtest.h>

namespace kestrane::platform {
namespace {

struct FormatCase {
    double value;
    const char* pattern;
    const char* french;
};

TEST(FormatNumber, PatternsInFrenchLocale) {
    const QLocale french(QLocale::French, QLocale::France);
    // Halves round away from zero, as written in decimal: 2.25 gives 2,3 and -2.25 gives -2,3.
    // 2.675 gives 2,68 although the nearest double lies slightly below it, so rounding the binary
    // value would give 2,67. A result that rounds to zero loses its minus sign: -0.04 gives 0,0.
    // Without a 0 before the point, the leading zero is dropped: 0.55 with #.0 gives ,6.
    const FormatCase cases[] = {
        {2.25, "0.0", "2,3"},
        {2.35, "0.0", "2,4"},
        {-2.25, "0.0", "-2,3"},
        {-0.04, "0.0", "0,0"},
        {0.0, "0.0", "0,0"},
        {3.0, "0.0", "3,0"},
        {2.675, "0.0#", "2,68"},
        {2.5, "0.0#", "2,5"},
        {2.0, "0.0#", "2,0"},
        {0.5, "##0.##%", "50%"},
        {1.0, "##0.##%", "100%"},
        {0.0, "##0.##%", "0%"},
        {0.12345, "##0.##%", "12,35%"},
        {0.1234, "##0.##%", "12,34%"},
        {0.125, "##0.##%", "12,5%"},
        {0.999999, "##0.##%", "100%"},
        {1.0, "##0.00%", "100,00%"},
        {0.00005, "##0.00%", "0,01%"},
        {1.0 / 3.0, "##0.00%", "33,33%"},
        {12.25, "#0.0", "12,3"},
        {0.04, "#0.0", "0,0"},
        {99.95, "#0.0", "100,0"},
        {100.0, "#0.0", "100,0"},
        {-12.25, "#0.0", "-12,3"},
        {0.55, "#.0", ",6"},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " " + std::to_string(c.value));
        EXPECT_EQ(formatNumber(c.value, QString::fromLatin1(c.pattern), french), QString::fromUtf8(c.french));
    }
}

TEST(FormatNumber, UsesTheLocaleSeparator) {
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(formatNumber(2.25, u"0.0", english), QStringLiteral("2.3"));
    EXPECT_EQ(formatNumber(0.125, u"##0.##%", english), QStringLiteral("12.5%"));
}

}  // namespace
}  // namespace kestrane::platform
