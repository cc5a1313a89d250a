#include "reports/form8.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QWidget>

namespace kestrane::reports {
namespace {

// A caller that builds its own document (the flat-sort page) finds an empty
// preview: the load builds nothing.
TEST(Form8, CallerBuildsItsOwnDocument) {
    Form8 form(QStringLiteral("/tmp/"), QStringLiteral("TriAPlat"), printing::kA4Twips);
    EXPECT_TRUE(form.VSPrinter1().document().pages.empty());
    EXPECT_EQ(form.currentPage(), 0);

    form.VSPrinter1().setOrientation(printing::Orientation::Landscape);
    form.VSPrinter1().Action(printing::DocumentAction::StartDoc);
    form.VSPrinter1().Paragraph(QStringLiteral("Tri à plat"));
    form.VSPrinter1().Action(printing::DocumentAction::EndDoc);
    form.showPage(1);
    EXPECT_EQ(form.currentPage(), 1);
    // The status counts the pages of the document shown.
    auto* count = form.findChild<QLabel*>(QStringLiteral("StatusBar1_3"));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->text(), QStringLiteral("1 Page"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Prévisualisation du Rapport"));

    // However small the window, the preview keeps 1000 twips of height.
    auto* preview = form.findChild<QWidget*>(QStringLiteral("VSPrinter1"));
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->minimumHeight(), qRound(1000.0 * preview->logicalDpiY() / 1440));
}

}  // namespace
}  // namespace kestrane::reports
