#pragma once

#include "dbase/dbf_field.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVariant>

#include <cstdint>

namespace kestrane::dbase {

class CodePage;

// One field of one record as read from the file, before it becomes a Qt or
// SQLite value.
struct DbfCell {
    enum class Kind { Null, Integer, Real, Text, Date, Boolean, MemoBlock };

    Kind kind = Kind::Null;
    qint64 integer = 0;  // Integer; Boolean 0/1; Date as yyyymmdd; MemoBlock number
    double real = 0;
    QByteArrayView text;  // Text: the field's bytes without trailing blanks, in the table's code page
};

// Decodes the bytes of `field` from a record. Blank numbers, dates, logicals
// ('?' too) and memo references are Null; a number of a field without decimals
// is an Integer when it has no point. False with `fault` for bytes that are no
// value of the type.
bool decodeCell(const DbfField& field, QByteArrayView bytes, DbfCell* cell, QString* fault);

// The Qt value of a decoded cell: QString, qlonglong, double, QDate, bool, or
// a null QVariant. A memo cell must have been resolved to Text first.
QVariant cellToVariant(const DbfCell& cell, const CodePage& codePage);

// The bytes of `value` for `field`, exactly field.length long. Null gives
// blanks. Text is encoded in `codePage` and an over-long text is refused;
// numbers are right-aligned with the field's decimals and refused when they
// do not fit; dates take a QDate or 'YYYY-MM-DD'/'YYYYMMDD' text; logicals a
// bool, a number (0 false) or one of T/F/Y/N/1/0. Memo fields are not encoded
// here (see encodeMemoReference). False with `fault` on a refused value.
bool encodeCell(const DbfField& field, const QVariant& value, const CodePage& codePage,
                QByteArray* bytes, QString* fault);

// The 10 bytes of a memo reference: the block number right-aligned, or
// blanks for block 0 (no memo).
QByteArray encodeMemoReference(qint64 block);

}  // namespace kestrane::dbase
