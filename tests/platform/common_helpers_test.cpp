/*
 * Checks the small value helpers on plain values, with no fixture and no shared state: the school
 * year of a date with the offset returned beside it, the trimming of blanks from strings and
 * variants, and the generic maximum and minimum, including which argument comes back on a tie.
 */
#include "platform/common_helpers.h"

#include <gtest/gtest.h>

namespace kestrane::platform {
namespace {

TEST(DonneAnneeScolaire, SchoolYearTurnsOnFirstSeptember) {
    struct Case {
        QDate today;
        const char* year;
        int decalage;
    };
    // The offset added to the calendar year gives the year in which the school year ends:
    // 2005-09-15 gives 2005 + 1 = 2006, and 2006-01-01 gives 2006 + 0.
    const Case cases[] = {
        {QDate(2005, 9, 15), "20052006", 1}, {QDate(2005, 8, 15), "20042005", 0}, {QDate(2005, 8, 31), "20042005", 0},
        {QDate(2005, 9, 1), "20052006", 1},  {QDate(2006, 1, 1), "20052006", 0},  {QDate(2005, 12, 31), "20052006", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString());
        // Starts at a value that no case expects, so a call that leaves the output argument
        // untouched fails.
        int decalage = -7;
        EXPECT_EQ(DonneAnneeScolaire(c.today, decalage), QString::fromLatin1(c.year));
        EXPECT_EQ(decalage, c.decalage);
    }
}

TEST(SupBlancs, TrimsOnlyBlanks) {
    EXPECT_EQ(sup_blancs(QStringLiteral("  CE2  ")), QStringLiteral("CE2"));
    EXPECT_EQ(sup_blancs(QStringLiteral("    ")), QString(""));
    // QString compares null and empty as equal, so the line above cannot tell them apart; this one
    // can.
    EXPECT_FALSE(sup_blancs(QStringLiteral("    ")).isNull());
    EXPECT_EQ(sup_blancs(QStringLiteral("CE2\t")), QStringLiteral("CE2\t"));
    EXPECT_EQ(sup_blancs(QStringLiteral("\tA B ")), QStringLiteral("\tA B"));
    EXPECT_TRUE(sup_blancs(QString()).isNull());
}

TEST(SupBlancs, NumbersBecomeTextAndNullStaysNull) {
    EXPECT_EQ(sup_blancs(QVariant(13)), QVariant(QStringLiteral("13")));
    EXPECT_TRUE(sup_blancs(QVariant()).isNull());
}

TEST(DonneMaxMin, ReturnSecondWhenEqual) {
    // The comparisons ignore the tag, which therefore shows which of two equal arguments was
    // returned.
    struct Tagged {
        int value;
        int tag;
        bool operator>(const Tagged& o) const { return value > o.value; }
        bool operator<(const Tagged& o) const { return value < o.value; }
    };
    EXPECT_EQ(DonneMax(Tagged{5, 1}, Tagged{5, 2}).tag, 2);
    EXPECT_EQ(DonneMin(Tagged{5, 1}, Tagged{5, 2}).tag, 2);
    EXPECT_EQ(DonneMin(120, 100), 100);
    EXPECT_EQ(DonneMax(999, 1000), 1000);
    EXPECT_EQ(DonneMax(QStringLiteral("b"), QStringLiteral("a")), QStringLiteral("b"));
}

}  // namespace
}  // namespace kestrane::platform
