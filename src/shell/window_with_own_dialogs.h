#pragma once

#include "program/user_port.h"
#include "widgets/import_report_list.h"

namespace kestrane::shell {

// The user port of a real Form1 whose lines go to the window's import report
// (List4), with the dialog calls (messages, questions, text asked, busy pointer) left
// to the subclass: how code that drives the window without a user answers
// what the window would ask. A failure is answered as a message.
class WindowWithOwnDialogs : public program::UserPort {
public:
    explicit WindowWithOwnDialogs(widgets::ImportReportList& report) : report_(report) {}

    void failure(const QString& title, const QString& text) override { message(title, text); }
    void trace(const QString& line) override { report_.trace(line); }

private:
    widgets::ImportReportList& report_;
};

}  // namespace kestrane::shell
