#pragma once

#include "store/bound_field.h"

class QLabel;

namespace kestrane::widgets {

// A label that shows one field of a data source's current row.
class BoundLabel : public store::BoundField {
public:
    BoundLabel(QLabel* label, QString fieldName) : label_(label), fieldName_(std::move(fieldName)) {}

    QString fieldName() const override { return fieldName_; }
    bool isModified() const override { return false; }
    QVariant editedValue() const override { return {}; }
    void showValue(const QVariant& value) override;
    void markSaved() override {}

private:
    QLabel* label_;
    QString fieldName_;
};

}  // namespace kestrane::widgets
