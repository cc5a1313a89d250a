/*
 * Runs a procedure while an application-wide event filter drops the user's input to one window.
 * depth_ counts nested runs: the outermost one installs the filter and removes it, then carries
 * out a close deferred meanwhile.
 */
#include "widgets/command_guard.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace kestrane::widgets {

namespace {

bool isUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
        return true;
    default:
        return false;
    }
}

}  // namespace

CommandGuard::CommandGuard(QWidget* window) : QObject(window), window_(window) {}

void CommandGuard::run(const std::function<void()>& procedure) {
    if (depth_++ == 0) {
        qApp->installEventFilter(this);
    }
    // Leaving is done in a destructor so that the filter also goes when the procedure throws.
    struct Leave {
        CommandGuard& guard;
        ~Leave() {
            if (--guard.depth_ > 0) {
                return;
            }
            qApp->removeEventFilter(&guard);
            if (guard.closeDeferred_) {
                guard.closeDeferred_ = false;
                // The depth is already 0 here, so a close handler that asks deferClose() gets
                // false and can let the window go.
                guard.window_->close();
            }
        }
    } leave{*this};
    procedure();
}

bool CommandGuard::deferClose() {
    closeDeferred_ = closeDeferred_ || busy();
    return busy();
}

bool CommandGuard::eventFilter(QObject* watched, QEvent* event) {
    if (isUserInput(event->type())) {
        // A shortcut goes to its action, whose parent is the widget holding it.
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget && event->type() == QEvent::Shortcut) {
            widget = qobject_cast<QWidget*>(watched->parent());
        }
        // A dialog is its own window(), so its controls pass. An exemption covers the widget
        // itself, not its children.
        if (widget && widget->window() == window_ && !exempt_.contains(widget)) {
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace kestrane::widgets
