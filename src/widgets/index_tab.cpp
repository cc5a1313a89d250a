/*
 * Shows as many panes as the caption has titles and asks a guard before accepting a switch.
 * current_ is the last accepted tab, and quiet_ silences onCurrentChanged while the class moves
 * tabs itself. Qt signals a switch after making it, so a guarded one is first undone, then
 * decided.
 */
#include "widgets/index_tab.h"

#include <QEvent>
#include <QStringList>
#include <QTabBar>

namespace kestrane::widgets {

IndexTab::IndexTab(const QString& objectName, QWidget* parent) : QTabWidget(parent) {
    setObjectName(objectName);
    tabBar()->setMouseTracking(true);
    tabBar()->installEventFilter(this);
    connect(this, &QTabWidget::currentChanged, this, &IndexTab::onCurrentChanged);
}

void IndexTab::addPane(QWidget* pane) {
    pane->setParent(this);
    // Until a title gives it a tab, the pane is a plain child that could show over the tabs.
    pane->hide();
    panes_.append(pane);
    setCaption(caption_);
}

void IndexTab::setCaption(const QString& caption) {
    caption_ = caption;
    const QStringList titles = caption.isEmpty() ? QStringList() : caption.split(u'|');
    // Titles without a pane are ignored: "A|B|C" with two panes gives two tabs.
    const int wanted = static_cast<int>(std::min<qsizetype>(titles.size(), panes_.size()));
    quiet_ = true;
    while (count() > wanted) {
        removeTab(count() - 1);
    }
    for (int i = 0; i < wanted; ++i) {
        if (i < count()) {
            setTabText(i, titles[i]);
        } else {
            addTab(panes_[i], titles[i]);
        }
    }
    // Adding or removing tabs can move the current one, so the accepted tab is put back if it
    // still exists.
    if (current_ >= 0 && current_ < count()) {
        setCurrentIndex(current_);
    }
    current_ = currentIndex();
    quiet_ = false;
}

void IndexTab::onCurrentChanged(int index) {
    if (quiet_ || index == current_) {
        return;
    }
    if (guard_ && current_ >= 0) {
        // The old page stays in front while the guard decides, so that a
        // refused page never shows behind the guard's message.
        showQuietly(current_);
        if (!guard_(current_, index)) {
            return;
        }
        showQuietly(index);
    }
    current_ = index;
    emit switched(index);
}

void IndexTab::showQuietly(int index) {
    quiet_ = true;
    setCurrentIndex(index);
    quiet_ = false;
}

bool IndexTab::eventFilter(QObject* watched, QEvent* event) {
    if (watched == tabBar() && event->type() == QEvent::MouseMove) {
        emit mouseMovedOverTabs();
    }
    return QTabWidget::eventFilter(watched, event);
}

}  // namespace kestrane::widgets
