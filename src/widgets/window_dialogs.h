#pragma once

#include "program/dialogs.h"

class QWidget;

namespace kestrane::widgets {

// The dialog calls as a window makes them: message and input boxes parented
// to the window, the busy pointer as the application's override cursor.
class WindowDialogs : public program::Dialogs {
public:
    explicit WindowDialogs(QWidget* window) : window_(window) {}

    void message(const QString& title, const QString& text) override;
    bool question(const QString& title, const QString& text) override;
    std::optional<QString> askText(const QString& title, const QString& prompt) override;
    void setBusy(bool busy) override;

private:
    QWidget* window_;
};

}  // namespace kestrane::widgets
