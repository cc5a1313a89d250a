#include "platform/wildcard.h"

#include <gtest/gtest.h>

#include <QString>

namespace kestrane::platform {
namespace {

struct WildcardCase {
    const char* pattern;
    const char* name;
    bool matches;
};

TEST(WildcardMatch, WindowsSemantics) {
    const WildcardCase cases[] = {
        {"Ecole??.zip", "Ecole12.zip", true},
        {"Ecole??.zip", "ECOLE12.ZIP", true},
        {"Ecole??.zip", "Ecole7.zip", true},
        {"Ecole??.zip", "Ecole.zip", true},
        {"Ecole??.zip", "Ecole123.zip", false},
        {"Ecole??.zip", "Ecole12.zipx", false},
        {"Ecole??.zip", "xEcole12.zip", false},
        {"*.db?", "eleve.dbf", true},
        {"*.db?", "eleve.DBT", true},
        {"*.db?", "eleve.db", true},
        {"*.db?", "eleve.dbfx", false},
        {"*.db?", "eleve.dbf.bak", false},
        {"ECOLE.i*", "ecole.i07", true},
        {"ECOLE.i*", "ECOLE.I", true},
        {"ECOLE.i*", "ecole.dbf", false},
        {"ECOLE.i*", "ecoles.i07", false},
        {"*.ref", "eleve.ref", true},
        {"*.ref", "eleve.ref.old", false},
        {"*.ref", "a.b.REF", true},
        {"*.*", "README", true},
        {"*.*", "a.b", true},
        {"*", ".hidden", true},
        {"a?c", "abc", true},
        {"a?c", "ac", false},
        {"a?", "a", true},
        {"nom", "NOM", true},
        {"élève.dbf", "ÉLÈVE.DBF", true},
        {"", "", true},
        {"", "x", false},
    };
    for (const WildcardCase& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " ~ " + c.name);
        EXPECT_EQ(wildcardMatch(QString::fromUtf8(c.pattern), QString::fromUtf8(c.name)), c.matches);
    }
}

// However many stars a pattern has, the matcher decides each pair of pattern
// and name positions once: its steps stay within the product of the lengths.
// The smaller cases come first, so that a matcher that retries its choices
// fails on them before it meets the long name.
TEST(WildcardMatch, ManyStarsTakePolynomialSteps) {
    const struct {
        const char* pattern;
        QString name;
        bool matches;
    } cases[] = {
        {"*a*a*a*a*b", QString(30, u'a'), false},
        {"*?*?*?*?*?*?*.zip", QStringLiteral("a.b.c.d.e.f.g.h.i.j.k.l.m.n.o.p.q.r.s.t.dbf"), false},
        {"*a*a*a*a*a*a*a*a*a*a*b", QString(200, u'a'), false},
        {"*a*a*a*a*a*a*a*a*a*a*b", QString(200, u'a') + u'b', true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " ~ " + c.name.toStdString());
        const QString pattern = QString::fromLatin1(c.pattern);
        const WildcardWork work = wildcardMatchWork(pattern, c.name);
        EXPECT_EQ(work.matches, c.matches);
        ASSERT_LE(work.steps, (pattern.size() + 1) * (c.name.size() + 1));
    }
}

}  // namespace
}  // namespace kestrane::platform
