/*
 * Checks that a guard shuts its window to input while a procedure runs, leaves other windows
 * usable, and puts a close off until the procedure ends. Both tests show the same pair of windows,
 * put a guard on the main one, then compare the click count and the window's visibility.
 */
#include "widgets/command_guard.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace kestrane::widgets {
namespace {

// A window with a command button, and a second window standing for a dialog
// or message of the running procedure.
struct Windows {
    Windows() {
        auto* layout = new QVBoxLayout(&main);
        command = new QPushButton("Commande", &main);
        layout->addWidget(command);
        QObject::connect(command, &QPushButton::clicked, [this] { ++commands; });
        main.show();
        dialog.show();
    }
    QWidget main;
    QPushButton* command = nullptr;
    QLineEdit dialog;
    int commands = 0;
};

TEST(CommandGuard, WhileBusyTheWindowTakesNoInputAndItsCloseWaitsForTheEnd) {
    Windows windows;
    auto* guard = new CommandGuard(&windows.main);
    guard->run([&] {
        EXPECT_TRUE(guard->busy());
        QTest::mouseClick(windows.command, Qt::LeftButton);
        QTest::keyClick(windows.command, Qt::Key_Space);
        QTest::keyClicks(&windows.dialog, "ok");
        EXPECT_TRUE(guard->deferClose());
        // A nested run is accepted, and its end must not carry out the deferred close: the window
        // is still visible just after it.
        guard->run([&] { EXPECT_TRUE(guard->busy()); });
        EXPECT_TRUE(windows.main.isVisible());
    });
    EXPECT_EQ(windows.commands, 0);
    EXPECT_EQ(windows.dialog.text(), "ok");
    EXPECT_FALSE(guard->busy());
    EXPECT_FALSE(windows.main.isVisible());
}

TEST(CommandGuard, IdleWindowTakesInputAndClosesAtOnce) {
    Windows windows;
    auto* guard = new CommandGuard(&windows.main);
    guard->run([] {});
    QTest::mouseClick(windows.command, Qt::LeftButton);
    EXPECT_EQ(windows.commands, 1);
    // With nothing running there is nothing to wait for, so the answer is false.
    EXPECT_FALSE(guard->deferClose());
    EXPECT_TRUE(windows.main.isVisible());
}

}  // namespace
}  // namespace kestrane::widgets
