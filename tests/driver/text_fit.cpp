#include "text_fit.h"

#include <QAbstractItemView>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QTreeView>

#include <algorithm>

namespace kestrane::driver {

namespace {

QString entry(const QWidget* widget, const QString& text) {
    const QString name =
        widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className()) : widget->objectName();
    return QStringLiteral("%1 \"%2\"").arg(name, text);
}

int textWidth(const QWidget* widget, const QString& text) {
    int widest = 0;
    for (const QString& line : text.split(u'\n')) {
        widest = std::max(widest, widget->fontMetrics().horizontalAdvance(line));
    }
    return widest;
}

bool labelCut(const QLabel* label) {
    if (label->text().isEmpty() || label->textFormat() == Qt::RichText) {
        return false;
    }
    const int room = label->contentsRect().width() - 2 * label->margin() - std::max(label->indent(), 0);
    if (label->wordWrap()) {
        return label->heightForWidth(label->width()) > label->height();
    }
    return textWidth(label, label->text()) > room;
}

QHeaderView* headerOf(QAbstractItemView* view) {
    if (auto* tree = qobject_cast<QTreeView*>(view)) return tree->isHeaderHidden() ? nullptr : tree->header();
    if (auto* table = qobject_cast<QTableView*>(view)) return table->horizontalHeader();
    return nullptr;
}

void addCutColumns(QAbstractItemView* view, QStringList& cut) {
    QHeaderView* header = headerOf(view);
    if (header == nullptr || view->model() == nullptr) {
        return;
    }
    for (int c = 0; c < header->count(); ++c) {
        if (header->isSectionHidden(c)) {
            continue;
        }
        const QString title = view->model()->headerData(c, Qt::Horizontal).toString();
        if (header->sectionSizeHint(c) > header->sectionSize(c)) {
            cut.append(entry(view, title));
        } else if (view->sizeHintForColumn(c) > header->sectionSize(c)) {
            cut.append(entry(view, title + QStringLiteral(" (an item)")));
        }
    }
}

}  // namespace

QStringList cutTexts(QWidget* root) {
    QStringList cut;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* widget : widgets) {
        if (!widget->isVisible()) {
            continue;
        }
        if (auto* label = qobject_cast<QLabel*>(widget); label && labelCut(label)) {
            cut.append(entry(label, label->text()));
        } else if (auto* frame = qobject_cast<QGroupBox*>(widget);
                   frame && textWidth(frame, frame->title()) > frame->width()) {
            cut.append(entry(frame, frame->title()));
        } else if (auto* view = qobject_cast<QAbstractItemView*>(widget)) {
            addCutColumns(view, cut);
        }
    }
    return cut;
}

}  // namespace kestrane::driver
