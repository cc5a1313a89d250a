#pragma once

#include <QObject>

class QTreeWidget;

namespace kestrane::campaigns {

// Gives the width of a list to one of its columns: the other columns are as
// wide as their texts, and that column takes what they leave, or more, the
// list then scrolling, when one of its texts needs it. It follows the list's
// size; fit() after the items change.
class WideColumn : public QObject {
public:
    // Belongs to the list.
    WideColumn(QTreeWidget* list, int column);

    void fit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTreeWidget* list_;
    const QObject* viewport_;
    int column_;
};

}  // namespace kestrane::campaigns
