#include "widgets/index_tab.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTabBar>
#include <QTest>

namespace kestrane::widgets {
namespace {

// While the guard decides (and shows its message), the old page stays in
// front; a refused switch never shows the new page, an allowed one does.
TEST(IndexTab, TheOldPageStaysInFrontWhileTheGuardDecides) {
    IndexTab tabs(QStringLiteral("Tabs"));
    for (int i = 0; i < 3; ++i) {
        tabs.addPane(new QWidget);
    }
    tabs.setCaption(QStringLiteral("Un|Deux|Trois"));
    tabs.show();
    QList<int> shownWhileAsked;
    tabs.setSwitchGuard([&](int, int to) {
        shownWhileAsked.append(tabs.currentIndex());
        EXPECT_FALSE(tabs.pane(to)->isVisible());
        return to != 2;
    });
    QSignalSpy switched(&tabs, &IndexTab::switched);

    QTest::mouseClick(tabs.tabBar(), Qt::LeftButton, {}, tabs.tabBar()->tabRect(2).center());
    EXPECT_EQ(tabs.currentIndex(), 0);
    EXPECT_FALSE(tabs.pane(2)->isVisible());
    tabs.setCurrentIndex(2);
    EXPECT_EQ(tabs.currentIndex(), 0);
    EXPECT_TRUE(switched.isEmpty());

    QTest::mouseClick(tabs.tabBar(), Qt::LeftButton, {}, tabs.tabBar()->tabRect(1).center());
    EXPECT_EQ(tabs.currentIndex(), 1);
    EXPECT_TRUE(tabs.pane(1)->isVisible());
    ASSERT_EQ(switched.size(), 1);
    EXPECT_EQ(switched.first().first().toInt(), 1);
    EXPECT_EQ(shownWhileAsked, QList<int>({0, 0, 0}));
}

}  // namespace
}  // namespace kestrane::widgets
