#pragma once

#include "program/user_port.h"
#include "shell/form1.h"

namespace kestrane::shell {

// The user port of a real Form1 whose lines go to the window's import report,
// with the dialog calls (messages, questions, text asked, busy pointer) left
// to the subclass: how code that drives the window without a user answers
// what the window would ask. A failure is answered as a message.
class WindowWithOwnDialogs : public program::UserPort {
public:
    explicit WindowWithOwnDialogs(Form1& window) : window_(window) {}

    void failure(const QString& title, const QString& text) override { message(title, text); }
    void trace(const QString& line) override { window_.trace(line); }

private:
    Form1& window_;
};

}  // namespace kestrane::shell
