/*
 * Checks the names a results report is kept under: the document name, built from a campaign label
 * or a school year plus a trimester, and the file names derived from it. One table of cases runs
 * through both steps, and the file names are computed from the name just produced, not from the
 * expected one.
 */
#include "reports/report_names.h"

#include <gtest/gtest.h>

namespace kestrane::reports {
namespace {

TEST(ReportNames, DocumentAndFileNames) {
    struct Case {
        const char* name;
        bool national;
        QString caption;  // campaign label or school year
        QString trim_rapport;
        QString nom_document;
        QString rtf;
        QString pdf;
    };
    // The national rows take 3 off the trimester, so 6 ends in _3 and 4 in _1, while a campaign's
    // trimester is used as it stands.
    const Case cases[] = {
        {"campaign label with a full stop", false, QStringLiteral("Essai.2005"), QStringLiteral("2"),
         QStringLiteral("Essai.2005_2"), QStringLiteral("Essai2005_2.rtf"), QStringLiteral("Essai2005_2.pdf")},
        {"label trimmed of its blanks", false, QStringLiteral("  Nord Est  "), QStringLiteral("1"),
         QStringLiteral("Nord Est_1"), QStringLiteral("Nord Est_1.rtf"), QStringLiteral("Nord Est_1.pdf")},
        {"national trimester 3", true, QStringLiteral("2005-2006"), QStringLiteral("6"),
         QStringLiteral("RappNat_2005-2006_3"), QStringLiteral("RappNat_2005-2006_3.rtf"),
         QStringLiteral("RappNat_2005-2006_3.pdf")},
        {"national year empty", true, QString(), QStringLiteral("4"), QStringLiteral("RappNat__1"),
         QStringLiteral("RappNat__1.rtf"), QStringLiteral("RappNat__1.pdf")},
        {"the seven characters go, the others stay", false, QStringLiteral("a\\b:c/d\"e'f|g.h-i é"),
         QStringLiteral("3"), QStringLiteral("a\\b:c/d\"e'f|g.h-i é_3"), QStringLiteral("abcdefgh-i é_3.rtf"),
         QStringLiteral("abcdefgh-i é_3.pdf")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = c.national ? nationalDocumentName(c.caption, c.trim_rapport)
                                        : campaignDocumentName(c.caption, c.trim_rapport);
        EXPECT_EQ(name, c.nom_document);
        // The characters go from the name but the extension keeps its full stop: Essai.2005_2
        // gives Essai2005_2.rtf.
        EXPECT_EQ(documentFileName(name, QStringLiteral(".rtf")), c.rtf);
        EXPECT_EQ(documentFileName(name, QStringLiteral(".pdf")), c.pdf);
    }
}

}  // namespace
}  // namespace kestrane::reports
