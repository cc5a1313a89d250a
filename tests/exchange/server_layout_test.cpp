/*
 * Checks the folder lists, school year names and name filter used for the server, and the local
 * paths that ExchangeFolder builds. Server folders are compared as lists of path segments, local
 * ones as full strings ending in a slash. The filter is tried with names on both sides of its
 * rules. Only the last test touches the disk, in a temporary directory.
 */
#include "exchange/server_layout.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

namespace kestrane::exchange {
namespace {

TEST(ServerLayout, ServerFoldersFromTheRoot) {
    EXPECT_EQ(importFolder(), QStringList({"importe"}));
    EXPECT_EQ(districtFolder("CIRC01"), QStringList({"importe", "CIRC01"}));
    // Year and number share one segment, "20052006" and 2 giving "20052006_2", while the national
    // year folder below takes the bare year.
    EXPECT_EQ(campaignFolder("CIRC01", "20052006", 2), QStringList({"importe", "CIRC01", "20052006_2"}));
    EXPECT_EQ(nationalFolder(), QStringList({"importe", "National"}));
    EXPECT_EQ(nationalYearFolder("20052006"), QStringList({"importe", "National", "20052006"}));
    EXPECT_EQ(updateFolder(), QStringList({"MAJ"}));
    EXPECT_EQ(schoolNationalFolder(), QStringList({"ZIV", "fichiers", "National"}));
}

TEST(ServerLayout, SchoolYearAndNames) {
    EXPECT_EQ(yearFolderName("20052006", 3), "20052006_3");
    EXPECT_TRUE(isSchoolYear("20052006"));
    // Each string breaks the form in its own way: seven digits, years that do not follow each
    // other, a letter, nine digits, nothing.
    for (const char* bad : {"2005200", "20052007", "2005206a", "200520066", ""}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(isSchoolYear(bad));
    }
    EXPECT_TRUE(sameServerName("National", "NATIONAL"));
    EXPECT_TRUE(sameServerName("maj", "MAJ"));
    EXPECT_FALSE(sameServerName("MAJ", "MAJ2"));
}

TEST(ServerLayout, OnlySafeListedNamesBecomePaths) {
    for (const char* good : {"20052006_1", "ecole.dbf", "Mon ecole", "a.b", "Saint-Lô", "a-", "É"}) {
        SCOPED_TRACE(good);
        EXPECT_TRUE(isSafeListedName(QString::fromUtf8(good)));
    }
    // Dots and dashes are refused only in some places: "a.b" and "a-" pass above, "x..y" and "-rf"
    // do not.
    for (const char* bad :
         {"", ".", "..", "../x", "/etc", "a/b", "a\\b", "C:", "x..y", "a\nb", "*", "?", "a*b", "a?", "-rf", "-"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(isSafeListedName(bad));
    }
    // Control characters; the bidirectional controls and the zero-width
    // characters, which turn a shown name around or hide part of it; line and
    // paragraph separators.
    for (const char16_t unfit : {u'\0', u'\t', u'\x7f', u'\x85', u'\x9f', u'\u202e', u'\u202a', u'\u2066', u'\u2069',
                                 u'\u200f', u'\u061c', u'\u200b', u'\ufeff', u'\u2028', u'\u2029'}) {
        SCOPED_TRACE(int(unfit));
        EXPECT_FALSE(isSafeListedName(QString("a") + QChar(unfit) + "b"));
    }
    EXPECT_TRUE(isSafeListedName(QString(64, u'x')));
    EXPECT_FALSE(isSafeListedName(QString(65, u'x')));
}

TEST(ServerLayout, LocalFoldersFoundInAnyCase) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const ExchangeFolder fresh(dir.path());
    EXPECT_EQ(fresh.natecol(), dir.path() + "/Natecol/");
    EXPECT_EQ(fresh.resuKrpYear("CIRC01", "20052006_1"), dir.path() + "/ResuKRP/CIRC01/20052006_1/");
    EXPECT_EQ(fresh.update(), dir.path() + "/MAJ/");

    ASSERT_TRUE(QDir(dir.path()).mkpath("resukrp/circ01"));
    ASSERT_TRUE(QDir(dir.path()).mkpath("maj"));
    // The slash given at the end here must not be doubled in root().
    const ExchangeFolder existing(dir.path() + "/");
    EXPECT_EQ(existing.root(), dir.path() + "/");
    EXPECT_EQ(existing.resuKrpDistrict("CIRC01"), dir.path() + "/resukrp/circ01/");
    // The year folder does not exist yet, so its name is appended as given to the parents found in
    // lower case.
    EXPECT_EQ(existing.resuKrpYear("CIRC01", "20052006_1"), dir.path() + "/resukrp/circ01/20052006_1/");
    EXPECT_EQ(existing.update(), dir.path() + "/maj/");
}

}  // namespace
}  // namespace kestrane::exchange
