/*
 * Builds the main form with default settings, shows it, and checks its title, fixed size, tabs and
 * version label, looking child widgets up by object name.
 */
#include "shell/form1.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QRegularExpression>
#include <QTabWidget>

namespace kestrane::shell {
namespace {

TEST(Form1, FrameControlsFoundByName) {
    platform::Clock clock;
    Form1 form(platform::InstallationSettings{}, clock);
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Compilation niveau Circonscription"));
    // Equal minimum and maximum sizes mean the user cannot resize the window.
    EXPECT_EQ(form.minimumSize(), form.maximumSize());

    auto* tabs = form.findChild<QTabWidget*>("VideoSoftIndexTab1");
    ASSERT_NE(tabs, nullptr);
    const QStringList expected = {"&Sélection campagne", "&Import données", "&Analyses", "&Rapports",
                                  "&Internet"};
    // Stops here on a mismatch, since the loop indexes expected by tab position.
    ASSERT_EQ(tabs->count(), expected.size());
    for (int i = 0; i < tabs->count(); ++i) {
        EXPECT_EQ(tabs->tabText(i), expected[i]);
        // Page names carry the zero-based tab index: "&Analyses", at 2, is VideoSoftElastic1_2.
        EXPECT_EQ(tabs->widget(i)->objectName(), QStringLiteral("VideoSoftElastic1_%1").arg(i));
    }
    EXPECT_EQ(tabs->currentIndex(), 0);

    auto* version = form.findChild<QLabel*>("Label36");
    ASSERT_NE(version, nullptr);
    // Needs three dotted numbers, so "Version 1.2.3" matches but "Version 1.2" does not.
    EXPECT_TRUE(version->text().contains(QRegularExpression("^Version \\d+\\.\\d+\\.\\d+$")))
        << version->text().toStdString();
}

}  // namespace
}  // namespace kestrane::shell
