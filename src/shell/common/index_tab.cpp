/*
 * Maps a '|'-separated caption onto the panes in the order they were added. Tabs are removed and
 * added at the end alone, so tab i shows panes_[i].
 */
#include "shell/common/index_tab.h"

#include <QStringList>

namespace kestrane::shell {

IndexTab::IndexTab(const QString& objectName, QWidget* parent) : QTabWidget(parent) {
    setObjectName(objectName);
}

void IndexTab::addPane(QWidget* pane) {
    pane->setParent(this);
    pane->hide();
    panes_.append(pane);
    setCaption(caption_);
}

void IndexTab::setCaption(const QString& caption) {
    caption_ = caption;
    // Splitting an empty string would give one empty title, hence the test.
    const QStringList titles = caption.isEmpty() ? QStringList() : caption.split(u'|');
    const int wanted = static_cast<int>(std::min<qsizetype>(titles.size(), panes_.size()));
    const int selected = currentIndex();
    while (count() > wanted) {
        // removeTab does not delete the pane.
        removeTab(count() - 1);
    }
    for (int i = 0; i < wanted; ++i) {
        if (i < count()) {
            setTabText(i, titles[i]);
        } else {
            addTab(panes_[i], titles[i]);
        }
    }
    if (selected >= 0 && selected < count()) {
        setCurrentIndex(selected);
    }
}

}  // namespace kestrane::shell
