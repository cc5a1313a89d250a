#pragma once

#include "store/bound_field.h"

class QPlainTextEdit;

namespace kestrane::results {

// A multi-line text box bound to a text field of a data source's current row.
class BoundTextBox : public store::BoundField {
public:
    // `box` must outlive the binding.
    BoundTextBox(QPlainTextEdit& box, QString fieldName);

    QString fieldName() const override { return fieldName_; }
    bool isModified() const override;
    QVariant editedValue() const override;
    void showValue(const QVariant& value) override;
    void markSaved() override;

private:
    QPlainTextEdit& box_;
    QString fieldName_;
};

}  // namespace kestrane::results
