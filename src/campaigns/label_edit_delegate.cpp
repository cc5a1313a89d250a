/*
 * Reports a changed label to the list's owner and leaves the model untouched.
 */
#include "campaigns/label_edit_delegate.h"

#include <QLineEdit>
#include <QMetaObject>

namespace kestrane::campaigns {

void LabelEditDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const {
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (!line || line->text() == index.data(Qt::EditRole).toString()) {
        return;
    }
    // The owner may show messages: let the editor close first.
    const int row = index.row();
    const QString text = line->text();
    // Row and text are captured by value because the editor and the index may be gone when the
    // queued call runs.
    QMetaObject::invokeMethod(
        const_cast<LabelEditDelegate*>(this), [this, row, text] { emit editFinished(row, text); },
        Qt::QueuedConnection);
}

}  // namespace kestrane::campaigns
