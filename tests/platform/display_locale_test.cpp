/*
 * Checks which locale numbers are shown in: a French one of any region is kept, the others tried
 * give way to fr_FR. The choice is tested first as a plain function of the user's locale, then as
 * the default of the process, which formatNumber uses when it is given no locale.
 */
#include "platform/display_locale.h"

#include "platform/number_format.h"

#include <gtest/gtest.h>

namespace kestrane::platform {
namespace {

struct LocaleCase {
    const char* user;
    const char* shown;
};

TEST(DisplayLocale, FrenchConventionsWhateverTheUserLocale) {
    const LocaleCase cases[] = {
        {"C", "fr_FR"},     {"en_US", "fr_FR"}, {"en_GB", "fr_FR"}, {"de_DE", "fr_FR"},
        {"fr_FR", "fr_FR"}, {"fr_CA", "fr_CA"}, {"fr_BE", "fr_BE"}, {"fr_CH", "fr_CH"},
    };
    for (const LocaleCase& c : cases) {
        SCOPED_TRACE(c.user);
        const QLocale shown = displayLocale(QLocale(QString::fromLatin1(c.user)));
        EXPECT_EQ(shown.name(), QString::fromLatin1(c.shown));
        EXPECT_EQ(formatNumber(2.64, u"0.0", shown), QStringLiteral("2,6"));
        EXPECT_EQ(formatNumber(0.447, u"##0.##%", shown), QStringLiteral("44,7%"));
    }
}

TEST(DisplayLocale, BecomesTheDefaultOfTheProcess) {
    // The default locale is shared by the whole process, so it is kept here and put back at the
    // end for the tests that follow.
    const QLocale before;
    useDisplayLocale();
    EXPECT_EQ(QLocale().language(), QLocale::French);
    EXPECT_EQ(formatNumber(2.64, u"0.0"), QStringLiteral("2,6"));
    QLocale::setDefault(before);
}

}  // namespace
}  // namespace kestrane::platform
