/*
 * Checks where the help window is placed and which frame it has. The placement is computed from
 * rectangles alone, so a table of cases covers several screens without showing a window; the frame
 * is read from the flags and size limits of a real one.
 */
#include "analyses/form7.h"

#include <gtest/gtest.h>

namespace kestrane::analyses {
namespace {

// The help window opens beside the main window, never beyond the screen's
// edges, whatever room the main window leaves.
TEST(Form7, OpensBesideTheWindowAndWhollyOnTheScreen) {
    const QSize help(246, 301);
    // Right of the owner comes first, then left, then over its right edge. In the third case 912 +
    // 246 passes 1024 and 112 - 246 is negative, so x is 912 - 246 = 666. In the fourth, 600 + 301
    // passes 768, so y becomes 768 - 301 = 467.
    const struct {
        const char* name;
        QRect screen;
        QRect owner;
        QPoint expected;
    } cases[] = {
        {"room at the right", {0, 0, 1280, 1024}, {100, 80, 800, 600}, {900, 80}},
        {"room at the left only", {0, 0, 1280, 1024}, {400, 80, 800, 600}, {154, 80}},
        {"no room on a 1024-pixel screen", {0, 0, 1024, 768}, {112, 84, 800, 600}, {666, 84}},
        {"main window at the bottom left", {0, 0, 1024, 768}, {0, 600, 800, 600}, {554, 467}},
        {"main window partly off the screen", {0, 0, 1024, 768}, {500, -40, 800, 600}, {254, 0}},
        {"second screen", {1280, 0, 1024, 768}, {1280, 0, 800, 600}, {1834, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QPoint place = Form7::placeBeside(c.owner, help, c.screen);
        EXPECT_EQ(place, c.expected);
        EXPECT_TRUE(c.screen.contains(QRect(place, help)));
    }
}

TEST(Form7, IsAFixedToolWindowWithACloseButtonOnly) {
    const Form7 help;
    EXPECT_EQ(help.windowTitle(), QStringLiteral("Aide"));
    EXPECT_EQ(help.windowType(), Qt::Tool);
    EXPECT_TRUE(help.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(help.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    // Equal limits leave no size to drag to.
    EXPECT_EQ(help.minimumSize(), help.maximumSize());
}

}  // namespace
}  // namespace kestrane::analyses
