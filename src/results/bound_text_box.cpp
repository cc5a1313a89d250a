/*
 * Ties a text box to a field, with the text document's modified flag telling typed changes from
 * loaded values.
 */
#include "results/bound_text_box.h"

#include <QPlainTextEdit>
#include <QTextDocument>

namespace kestrane::results {

BoundTextBox::BoundTextBox(QPlainTextEdit& box, QString fieldName) : box_(box), fieldName_(std::move(fieldName)) {}

bool BoundTextBox::isModified() const { return !box_.isReadOnly() && box_.document()->isModified(); }

QVariant BoundTextBox::editedValue() const { return box_.toPlainText(); }

// The flag is cleared after the text is set, so a loaded value does not count as an edit.
void BoundTextBox::showValue(const QVariant& value) {
    box_.setPlainText(value.toString());
    box_.document()->setModified(false);
}

void BoundTextBox::markSaved() { box_.document()->setModified(false); }

}  // namespace kestrane::results
