#pragma once

#include <QTabWidget>
#include <QVector>

#include <functional>

namespace kestrane::widgets {

// A tab set whose tabs are named by one caption, the titles separated by '|'.
// Its panes exist for the whole run; setting a shorter caption hides the last
// tabs without destroying their panes, and a longer one shows them again.
// A guard may refuse a switch, whatever started it (mouse, keyboard, code).
class IndexTab : public QTabWidget {
    Q_OBJECT
public:
    // Called before the current tab changes, the old page still in front;
    // returning false cancels the switch.
    using SwitchGuard = std::function<bool(int from, int to)>;

    explicit IndexTab(const QString& objectName, QWidget* parent = nullptr);

    // Adds a pane; it becomes visible when the caption names its position.
    void addPane(QWidget* pane);

    void setCaption(const QString& caption);
    QString caption() const { return caption_; }

    QWidget* pane(int index) const { return panes_.value(index); }

    void setSwitchGuard(SwitchGuard guard) { guard_ = std::move(guard); }

signals:
    // The current tab changed and the guard let it.
    void switched(int index);
    // The mouse moved over the tab headers.
    void mouseMovedOverTabs();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onCurrentChanged(int index);
    // Makes index the current tab without asking the guard or signalling.
    void showQuietly(int index);

    QVector<QWidget*> panes_;
    QString caption_;
    SwitchGuard guard_;
    int current_ = -1;
    bool quiet_ = false;
};

}  // namespace kestrane::widgets
