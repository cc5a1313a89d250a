#pragma once

#include "dbase/code_page.h"
#include "dbase/dbf_field.h"
#include "platform/status.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QVariant>

#include <cstdint>

namespace kestrane::dbase {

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
// is an Integer when it has no point. Fails, naming the field, for bytes that
// are no value of the type; the cause is a French phrase without capital or
// full stop, for the table to complete with its file.
Status decodeCell(const DbfField& field, QByteArrayView bytes, DbfCell* cell);

// The Qt value of a decoded cell: QString, qlonglong, double, QDate, bool, or
// a null QVariant. A memo cell must have been resolved to Text first. Inline,
// as reading a record calls it for every field.
inline QVariant cellToVariant(const DbfCell& cell, const CodePage& codePage) {
    switch (cell.kind) {
    case DbfCell::Kind::Text:
        return codePage.decode(cell.text);
    case DbfCell::Kind::Integer:
        return QVariant::fromValue<qlonglong>(cell.integer);
    case DbfCell::Kind::Real:
        return cell.real;
    case DbfCell::Kind::Date:
        return QDate(int(cell.integer / 10000), int(cell.integer / 100 % 100), int(cell.integer % 100));
    case DbfCell::Kind::Boolean:
        return cell.integer != 0;
    case DbfCell::Kind::Null:
    case DbfCell::Kind::MemoBlock:
        break;
    }
    return QVariant();
}

// The bytes of `value` for `field`, exactly field.length long. Null (and,
// except for text, blank text) gives blanks. Text is encoded in `codePage`
// and an over-long text is refused, never cut. Numbers (or numeric text) are
// rounded to the field's decimals, right-aligned, and refused when they do
// not fit the width. Dates take a QDate, a QDateTime or 'YYYY-MM-DD' text (a
// time after it is dropped) or 'YYYYMMDD'; logicals a bool, a number (0
// false) or one of T/F/Y/N/1/0. Memo fields are not encoded here (see
// encodeMemoReference). A refused value fails with a cause naming the
// field, a French phrase without capital or full stop (as decodeCell).
Status encodeCell(const DbfField& field, const QVariant& value, const CodePage& codePage, QByteArray* bytes);

// The 10 bytes of a memo reference: the block number right-aligned, or
// blanks for block 0 (no memo).
QByteArray encodeMemoReference(qint64 block);

}  // namespace kestrane::dbase
