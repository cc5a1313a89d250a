#pragma once

#include <QStyledItemDelegate>

namespace kestrane::campaigns {

// Lets a list's item labels be edited in place without writing them: when an
// edit ends with a changed text, editFinished is raised once the editor has
// closed, and the list's owner decides whether the new label stands (it then
// sets the item's text itself). The old label stays otherwise.
class LabelEditDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

signals:
    void editFinished(int row, const QString& newText) const;
};

}  // namespace kestrane::campaigns
