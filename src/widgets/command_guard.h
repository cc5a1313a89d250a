#pragma once

#include <QList>
#include <QObject>

#include <functional>

class QWidget;

namespace kestrane::widgets {

// Keeps the user's commands away from a window while one of its long
// procedures runs and lets other events run: the user's input to the
// window's own controls is dropped (other windows, such as the procedure's
// messages and dialogs, still get theirs), and a request to close the window
// waits until the procedure has ended.
class CommandGuard : public QObject {
    Q_OBJECT
public:
    explicit CommandGuard(QWidget* window);

    // True while a long procedure runs.
    bool busy() const { return depth_ > 0; }

    // Runs `procedure` guarded (a nested call simply runs it). When the
    // outermost procedure ends and a close was asked meanwhile, the window is
    // closed then.
    void run(const std::function<void()>& procedure);

    // For the window's close handler: true, and the close remembered, while
    // busy; the handler then ignores the close.
    bool deferClose();

    // Lets the user's input reach `control` while a procedure runs: the
    // button that abandons it.
    void exempt(QWidget* control) { exempt_.append(control); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    QList<QWidget*> exempt_;
    int depth_ = 0;
    bool closeDeferred_ = false;
};

}  // namespace kestrane::widgets
