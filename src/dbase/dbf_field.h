#pragma once

#include "platform/status.h"

#include <QList>
#include <QString>

namespace kestrane::dbase {

// One column of a dBase table, as its field descriptor gives it.
// type: 'C' text, 'N' or 'F' number, 'D' date, 'L' logical, 'M' memo.
// length: width in the record (D 8, L 1, M 10); decimals: digits after the
// point of a number, else 0.
struct DbfField {
    QString name;
    char type = 'C';
    int length = 1;
    int decimals = 0;

    friend bool operator==(const DbfField&, const DbfField&) = default;
};

// Checks a field list for a new table: 1 to 255 fields; names of 1 to 10
// ASCII letters, digits or '_', starting with a letter, unique without regard
// to case; C 1..254, N and F 1..20 with decimals 0 or 1..length-2, D 8, L 1,
// M 10. A failure names the first bad field, in a French phrase without
// capital or full stop.
Status validateNewFields(const QList<DbfField>& fields);

}  // namespace kestrane::dbase
