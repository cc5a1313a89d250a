#pragma once

#include "dbase/dbf_field.h"

#include <QString>
#include <QVariant>

namespace kestrane::store {

// A campaign table column keeps the dBase type it came with, written as its
// declared SQL type: C n = CHAR(n), N n,d = NUMERIC(n,d), F n,d = FLOAT(n,d),
// D = DATE, L = LOGICAL, M = MEMO TEXT. SQLite gives each the right affinity.
QString declaredTypeOf(const dbase::DbfField& field);

// The dBase field that a result column is exported as: from its declared type
// when it is one of the above; otherwise from the declared type's affinity or,
// for a computed column, from `sample` (a value of the column, null when the
// result is empty): whole numbers N 11,0, other numbers N 20,5, text C 254.
dbase::DbfField dbaseFieldFor(const QString& name, const QString& declaredType, const QVariant& sample);

}  // namespace kestrane::store
