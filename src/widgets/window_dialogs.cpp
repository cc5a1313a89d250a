/*
 * Forwards a window's messages, questions and busy state to the shared boxes and pointer.
 */
#include "widgets/window_dialogs.h"

#include "widgets/message_box.h"

namespace kestrane::widgets {

void WindowDialogs::message(const QString& title, const QString& text) { MsgBox(window_, title, text); }

bool WindowDialogs::question(const QString& title, const QString& text) {
    return MsgBox(window_, title, text, MsgIcon::Question, MsgButtons::YesNo) == MsgAnswer::Yes;
}

std::optional<QString> WindowDialogs::askText(const QString& title, const QString& prompt) {
    return InputBox(window_, title, prompt);
}

// Calls nest: after two with true, one with false leaves an hourglass up, and a surplus false does
// nothing.
void WindowDialogs::setBusy(bool busy) {
    if (busy) {
        busy_.emplace_back(PointerShape::Hourglass);
    } else if (!busy_.empty()) {
        busy_.pop_back();
    }
}

}  // namespace kestrane::widgets
