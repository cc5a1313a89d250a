#include "campaigns/wide_column.h"

#include <QEvent>
#include <QHeaderView>
#include <QTreeWidget>

#include <algorithm>

namespace kestrane::campaigns {

WideColumn::WideColumn(QTreeWidget* list, int column) : QObject(list), list_(list), column_(column) {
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

bool WideColumn::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_->viewport() && event->type() == QEvent::Resize) {
        fit();
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace kestrane::campaigns
