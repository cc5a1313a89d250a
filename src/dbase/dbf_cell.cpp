/*
 * Turns the raw bytes of one field into a typed cell, and writes memo block numbers back as text.
 * decodeCell resets the cell and hands the bytes to a decoder chosen by the field's type letter. A
 * blank number, date, logical or memo reference succeeds with the cell's kind left at its default,
 * while bytes that do not parse give a failure naming the field. The kind is set last, after the
 * value has been accepted, so it tells which member to read.
 */
#include "dbase/dbf_cell.h"

#include "dbase/code_page.h"

#include <QDate>
#include <QDateTime>

#include <charconv>
#include <cmath>

namespace kestrane::dbase {

namespace {

// NUL bytes count as padding just like spaces.
bool isBlank(char ch) { return ch == ' ' || ch == '\0'; }

QByteArrayView trimmed(QByteArrayView bytes) {
    qsizetype begin = 0;
    qsizetype end = bytes.size();
    while (begin < end && isBlank(bytes[begin])) {
        ++begin;
    }
    while (end > begin && isBlank(bytes[end - 1])) {
        --end;
    }
    return bytes.sliced(begin, end - begin);
}

bool parseInteger(QByteArrayView digits, qint64* value) {
    const char* first = digits.data();
    const char* last = first + digits.size();
    // from_chars takes a minus sign but no plus, so a leading plus is skipped here.
    if (first != last && *first == '+') {
        ++first;
    }
    const auto result = std::from_chars(first, last, *value);
    // The whole text must be used up: "12.5" stops at the point and is refused, as is a number too
    // large for 64 bits. By then value may already hold the 12.
    return result.ec == std::errc() && result.ptr == last && first != last;
}

bool parseReal(QByteArrayView digits, double* value) {
    const char* first = digits.data();
    const char* last = first + digits.size();
    if (first != last && *first == '+') {
        ++first;
    }
    const auto result = std::from_chars(first, last, *value, std::chars_format::general);
    // from_chars also reads "inf" and "nan"; the finite test turns them away.
    return result.ec == std::errc() && result.ptr == last && std::isfinite(*value);
}

Status decodeNumber(const DbfField& field, QByteArrayView bytes, DbfCell* cell) {
    const QByteArrayView digits = trimmed(bytes);
    if (digits.isEmpty()) {
        return Status::success();
    }
    // A field without decimals may still hold "12.5" or more digits than 64 bits allow; it then
    // falls through and is read as a real.
    if (field.type == 'N' && field.decimals == 0 && parseInteger(digits, &cell->integer)) {
        cell->kind = DbfCell::Kind::Integer;
        return Status::success();
    }
    if (!parseReal(digits, &cell->real)) {
        return Status::failure(QStringLiteral("le champ %1 contient « %2 », qui n'est pas un nombre")
                                   .arg(field.name, QString::fromLatin1(digits)));
    }
    cell->kind = DbfCell::Kind::Real;
    return Status::success();
}

Status decodeDate(const DbfField& field, QByteArrayView bytes, DbfCell* cell) {
    const QByteArrayView digits = trimmed(bytes);
    if (digits.isEmpty() || digits == "00000000") {
        return Status::success();
    }
    qint64 value = 0;
    // parseInteger accepts a sign, so an eight-character text such as "-2024011" has to be refused
    // here.
    const bool allDigits = digits.size() == 8 && digits[0] != '-' && digits[0] != '+';
    if (!allDigits || !parseInteger(digits, &value) ||
        !QDate::isValid(int(value / 10000), int(value / 100 % 100), int(value % 100))) {
        return Status::failure(QStringLiteral("le champ %1 contient « %2 », qui n'est pas une date")
                                   .arg(field.name, QString::fromLatin1(bytes)));
    }
    cell->kind = DbfCell::Kind::Date;
    cell->integer = value;
    return Status::success();
}

Status decodeLogical(const DbfField& field, QByteArrayView bytes, DbfCell* cell) {
    // Only the first byte counts, so the field must be at least one byte wide.
    const char ch = bytes[0];
    if (QByteArrayView("TtYy").contains(ch)) {
        cell->integer = 1;
    } else if (QByteArrayView("FfNn").contains(ch)) {
        cell->integer = 0;
    } else if (isBlank(ch) || ch == '?') {
        // A blank or a question mark means neither true nor false and leaves the kind unset.
        return Status::success();
    } else {
        return Status::failure(QStringLiteral("le champ %1 contient l'octet 0x%2, qui n'est ni vrai ni faux")
                                   .arg(field.name)
                                   .arg(quint8(ch), 2, 16, QLatin1Char('0')));
    }
    cell->kind = DbfCell::Kind::Boolean;
    return Status::success();
}

Status decodeMemoReference(const DbfField& field, QByteArrayView bytes, DbfCell* cell) {
    const QByteArrayView digits = trimmed(bytes);
    if (digits.isEmpty()) {
        return Status::success();
    }
    if (digits[0] == '-' || digits[0] == '+' || !parseInteger(digits, &cell->integer)) {
        return Status::failure(QStringLiteral("le champ %1 contient « %2 », qui n'est pas un numéro de bloc mémo")
                                   .arg(field.name, QString::fromLatin1(bytes)));
    }
    // Block 0 is treated like a blank reference: no memo.
    if (cell->integer != 0) {
        cell->kind = DbfCell::Kind::MemoBlock;
    }
    return Status::success();
}

}  // namespace

Status decodeCell(const DbfField& field, QByteArrayView bytes, DbfCell* cell) {
    *cell = DbfCell();
    switch (field.type) {
    case 'C': {
        qsizetype end = bytes.size();
        // Only trailing padding goes; leading spaces belong to the text. An all-blank field
        // becomes an empty text, not a cell of the default kind.
        while (end > 0 && isBlank(bytes[end - 1])) {
            --end;
        }
        cell->kind = DbfCell::Kind::Text;
        cell->text = bytes.first(end);
        return Status::success();
    }
    case 'N':
    case 'F':
        return decodeNumber(field, bytes, cell);
    case 'D':
        return decodeDate(field, bytes, cell);
    case 'L':
        return decodeLogical(field, bytes, cell);
    case 'M':
        return decodeMemoReference(field, bytes, cell);
    default:
        return Status::failure(QStringLiteral("le champ %1 est d'un type inconnu").arg(field.name));
    }
}

// Right-aligned in 10 characters: 42 becomes eight spaces and "42". Zero and below become all
// spaces, which decodeMemoReference reads back as no memo.
QByteArray encodeMemoReference(qint64 block) {
    if (block <= 0) {
        return QByteArray(10, ' ');
    }
    return QByteArray::number(block).rightJustified(10, ' ');
}

}  // namespace kestrane::dbase
