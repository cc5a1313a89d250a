#pragma once

#include "program/dialogs.h"
#include "widgets/mouse_pointer.h"

#include <deque>

class QWidget;

namespace kestrane::widgets {

// The dialog calls as a window makes them: message and input boxes parented
// to the window, the busy pointer as the hourglass over the whole application.
class WindowDialogs : public program::Dialogs {
public:
    explicit WindowDialogs(QWidget* window) : window_(window) {}

    void message(const QString& title, const QString& text) override;
    bool question(const QString& title, const QString& text) override;
    std::optional<QString> askText(const QString& title, const QString& prompt) override;
    void setBusy(bool busy) override;

private:
    QWidget* window_;
    // One hourglass per showing not yet taken back.
    std::deque<MousePointer> busy_;
};

}  // namespace kestrane::widgets
