#pragma once

#include "program/user_port.h"
#include "widgets/import_report_list.h"

namespace kestrane::shell {

// The user as the main window's commands reach it: the window's message and
// input boxes and busy pointer, and its import report for the lines.
class MainWindowUserPort : public program::UserPort {
public:
    MainWindowUserPort(program::Dialogs& dialogs, widgets::ImportReportList& report)
        : dialogs_(dialogs), report_(report) {}

    void message(const QString& title, const QString& text) override { dialogs_.message(title, text); }
    bool question(const QString& title, const QString& text) override { return dialogs_.question(title, text); }
    std::optional<QString> askText(const QString& title, const QString& prompt) override {
        return dialogs_.askText(title, prompt);
    }
    void setBusy(bool busy) override { dialogs_.setBusy(busy); }
    void trace(const QString& line) override { report_.trace(line); }

private:
    program::Dialogs& dialogs_;
    widgets::ImportReportList& report_;
};

}  // namespace kestrane::shell
