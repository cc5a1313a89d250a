#include "campaigns/wide_column.h"

#include <QEvent>
#include <QHeaderView>
#include <QTreeWidget>

#include <algorithm>

namespace kestrane::campaigns {

WideColumn::WideColumn(QTreeWidget* list, int column)
    : QObject(list), list_(list), viewport_(list->viewport()), column_(column) {
    QHeaderView* header = list->header();
    header->setStretchLastSection(false);
    for (int c = 0; c < list->columnCount(); ++c) {
        if (c != column) {
            header->setSectionResizeMode(c, QHeaderView::ResizeToContents);
        }
    }
    list->viewport()->installEventFilter(this);
}

void WideColumn::fit() {
    const QAbstractItemView* view = list_;
    const QHeaderView* header = list_->header();
    const auto needed = [&](int column) {
        return std::max(view->sizeHintForColumn(column), header->sectionSizeHint(column));
    };
    int left = list_->viewport()->width();
    for (int c = 0; c < list_->columnCount(); ++c) {
        if (c != column_) {
            left -= needed(c);
        }
    }
    list_->setColumnWidth(column_, std::max(needed(column_), left));
}

// The viewport is compared, never asked for: while the list is destroyed its
// viewport still sends events, and the list is then no longer a list.
bool WideColumn::eventFilter(QObject* watched, QEvent* event) {
    if (watched == viewport_ && event->type() == QEvent::Resize) {
        fit();
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace kestrane::campaigns
