#pragma once

#include <QTabWidget>
#include <QVector>

namespace kestrane::shell {

// A tab set whose tabs are named by one caption, the titles separated by '|'.
// Its panes exist for the whole run; setting a shorter caption hides the last
// tabs without destroying their panes, and a longer one shows them again.
class IndexTab : public QTabWidget {
    Q_OBJECT
public:
    explicit IndexTab(const QString& objectName, QWidget* parent = nullptr);

    // Adds a pane; it becomes visible when the caption names its position.
    void addPane(QWidget* pane);

    void setCaption(const QString& caption);
    QString caption() const { return caption_; }

    QWidget* pane(int index) const { return panes_.value(index); }

private:
    QVector<QWidget*> panes_;
    QString caption_;
};

}  // namespace kestrane::shell
