#pragma once

#include <QString>
#include <QVariant>

namespace kestrane::store {

// A control that shows and edits one field of a data source's current row
// (the comment boxes of the results tab bound to COMM_GLOB, COMM_VIT and
// COMM_PERF, the operation detail labels). Window code implements it over its
// widget and binds it with DataSource::bind; the store never includes a
// widget header.
//
// The data source calls showValue() whenever its current row changes (with a
// null value when there is none), and, before the row changes, when a report
// is about to be built and at shutdown (DataSource::saveBoundEdits), writes
// editedValue() into the row when isModified() is true, then calls
// markSaved().
class BoundField {
public:
    virtual ~BoundField() = default;

    // Name of the field of the data source's rows (case ignored).
    virtual QString fieldName() const = 0;
    // True when the user changed the shown value since the last showValue()
    // or markSaved(). Read-only controls return false.
    virtual bool isModified() const = 0;
    // The value the user typed.
    virtual QVariant editedValue() const = 0;
    // Shows `value`, the field of the new current row, and clears the
    // modified state.
    virtual void showValue(const QVariant& value) = 0;
    // The edit was written to the database.
    virtual void markSaved() = 0;
};

}  // namespace kestrane::store
