#pragma once

#include "program/user_port.h"
#include "widgets/import_report_list.h"
#include "widgets/message_box.h"
#include "widgets/window_dialogs.h"

class QWidget;

namespace kestrane::shell {

// The user as the main window's commands reach it: message and input boxes
// parented to the window, the busy pointer, and the window's import report
// for the lines.
class MainWindowUserPort : public program::UserPort {
public:
    MainWindowUserPort(QWidget* window, widgets::ImportReportList& report)
        : window_(window), dialogs_(window), report_(report) {}

    void message(const QString& title, const QString& text) override { dialogs_.message(title, text); }
    bool question(const QString& title, const QString& text) override { return dialogs_.question(title, text); }
    std::optional<QString> askText(const QString& title, const QString& prompt) override {
        return dialogs_.askText(title, prompt);
    }
    void setBusy(bool busy) override { dialogs_.setBusy(busy); }
    void failure(const QString& title, const QString& text) override {
        widgets::MsgBox(window_, title, text, widgets::MsgIcon::Critical);
    }
    void trace(const QString& line) override { report_.trace(line); }

private:
    QWidget* window_;
    widgets::WindowDialogs dialogs_;
    widgets::ImportReportList& report_;
};

}  // namespace kestrane::shell
