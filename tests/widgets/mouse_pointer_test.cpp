#include "widgets/mouse_pointer.h"

#include "program/dialogs.h"
#include "widgets/window_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <optional>
#include <stdexcept>

namespace kestrane::widgets {
namespace {

// The pointer shown over the whole application; none when the windows show
// their own.
std::optional<Qt::CursorShape> shownPointer() {
    const QCursor* cursor = QApplication::overrideCursor();
    return cursor ? std::optional(cursor->shape()) : std::nullopt;
}

// A long procedure of the main window runs an exchange that shows a message.
TEST(MousePointer, NestedPointersGiveBackThePointerShownBefore) {
    {
        const MousePointer procedure(PointerShape::Hourglass);
        EXPECT_EQ(shownPointer(), Qt::WaitCursor);
        {
            const MousePointer exchange(PointerShape::ArrowWithHourglass);
            EXPECT_EQ(shownPointer(), Qt::BusyCursor);
            {
                const MousePointer message(PointerShape::Arrow);
                EXPECT_EQ(shownPointer(), Qt::ArrowCursor);
            }
            EXPECT_EQ(shownPointer(), Qt::BusyCursor);
        }
        EXPECT_EQ(shownPointer(), Qt::WaitCursor);
    }
    EXPECT_EQ(shownPointer(), std::nullopt);
}

TEST(MousePointer, AProcedureLeftByAnExceptionGivesBackThePointer) {
    const MousePointer procedure(PointerShape::Hourglass);
    EXPECT_THROW(
        {
            const MousePointer exchange(PointerShape::ArrowWithHourglass);
            throw std::runtime_error("interrompu");
        },
        std::runtime_error);
    EXPECT_EQ(shownPointer(), Qt::WaitCursor);
}

// A procedure shows the hourglass through the window's dialog calls, inside a
// window's own pointer; a take-back with no showing left leaves the window's
// pointer alone.
TEST(WindowDialogs, BusyShowingsNestAndGiveBackTheWindowsPointer) {
    QWidget window;
    WindowDialogs dialogs(&window);
    const MousePointer exchange(PointerShape::ArrowWithHourglass);
    {
        const program::BusyPointer procedure(dialogs);
        EXPECT_EQ(shownPointer(), Qt::WaitCursor);
        {
            const program::BusyPointer step(dialogs);
            EXPECT_EQ(shownPointer(), Qt::WaitCursor);
        }
        EXPECT_EQ(shownPointer(), Qt::WaitCursor);
    }
    EXPECT_EQ(shownPointer(), Qt::BusyCursor);
    dialogs.setBusy(false);
    EXPECT_EQ(shownPointer(), Qt::BusyCursor);
}

}  // namespace
}  // namespace kestrane::widgets
