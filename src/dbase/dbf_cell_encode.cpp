/*
 * Turns a Qt value into the fixed-width bytes that a field takes up in a dBase record. encodeCell
 * picks the encoder by the field's type letter, after settling text and blank values itself. The
 * encoders keep no state between calls and write to the output only once the value is accepted, so
 * a refused value leaves the caller's bytes as they were. Numbers take one of two paths, a direct
 * one for integers without decimals and one through a digit string for the rest, and both end
 * right-aligned with blanks before them.
 */
#include "dbase/code_page.h"
#include "dbase/dbf_cell.h"

#include <QDate>
#include <QDateTime>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <utility>

namespace kestrane::dbase {

namespace {

bool isText(const QVariant& value) {
    const int id = value.metaType().id();
    return id == QMetaType::QString || id == QMetaType::QByteArray || id == QMetaType::QChar;
}

bool isIntegral(const QVariant& value) {
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// The digits and the name go in by one arg call, then the numbers one by one. French keeps the
// singular for 0 and 1, hence the test for more than 1.
Status doesNotFit(const DbfField& field, const QByteArray& digits) {
    return Status::failure(QStringLiteral("la valeur %1 ne tient pas dans le champ %2 (largeur %3, %4 %5)")
                               .arg(QString::fromLatin1(digits), field.name)
                               .arg(field.length)
                               .arg(field.decimals)
                               .arg(field.decimals > 1 ? QStringLiteral("décimales") : QStringLiteral("décimale")));
}

// A whole number for a field without decimals, written straight into the
// field's bytes: the common case of the exports, which write many of them.
Status encodeWholeNumber(const DbfField& field, qlonglong number, QByteArray* bytes) {
    // The longest qlonglong, -9223372036854775808, has 20 characters, so 24 are enough; to_chars
    // adds no terminating zero, and the size comes from its end pointer.
    char digits[24];
    const std::to_chars_result end = std::to_chars(std::begin(digits), std::end(digits), number);
    const auto size = static_cast<qsizetype>(end.ptr - digits);
    // Must come before the copy, as a size above the width would make the destination offset
    // negative.
    if (size > field.length) {
        return doesNotFit(field, QByteArray(digits, size));
    }
    // fill also resizes the array to the width. For 42 in a width of 5, size is 2 and the copy
    // starts at offset 3, giving three blanks and 42.
    bytes->fill(' ', field.length);
    std::memcpy(bytes->data() + field.length - size, digits, static_cast<size_t>(size));
    return Status::success();
}

// The digits of a number with the field's decimals.
Result<QByteArray> numberDigits(const DbfField& field, const QVariant& value) {
    // Integers skip the double, which would lose digits beyond 2^53. An unsigned 64-bit value is
    // left out because it may exceed the range of qlonglong.
    if (isIntegral(value) && value.metaType().id() != QMetaType::ULongLong) {
        QByteArray digits = QByteArray::number(value.toLongLong());
        if (field.decimals > 0) {
            // 12 in a field with 2 decimals becomes 12.00.
            digits += '.' + QByteArray(field.decimals, '0');
        }
        return digits;
    }
    bool ok = false;
    const double number = isText(value) ? value.toString().trimmed().toDouble(&ok) : value.toDouble(&ok);
    // Qt reads the texts inf and nan as numbers, so a successful conversion is not enough: they
    // have no digits to store.
    if (!ok || !std::isfinite(number)) {
        return Status::failure(
            QStringLiteral("le champ %1 attend un nombre, pas « %2 »").arg(field.name, value.toString()));
    }
    QByteArray digits = QByteArray::number(number, 'f', field.decimals);
    // True when only zeros and a point follow the sign. -0.004 with 2 decimals is rounded to
    // -0.00, where 3 zeros and 1 point equal the size 5 less 1; -0.50 counts only 3 and keeps its
    // sign.
    if (digits.startsWith('-') && digits.count('0') + digits.count('.') == digits.size() - 1) {
        digits.remove(0, 1);  // -0.00 reads oddly and is 0
    }
    return digits;
}

Status encodeNumber(const DbfField& field, const QVariant& value, QByteArray* bytes) {
    // A shortcut past the digit string; its condition matches the integer branch of numberDigits,
    // so both paths give the same bytes.
    if (field.decimals == 0 && isIntegral(value) && value.metaType().id() != QMetaType::ULongLong) {
        return encodeWholeNumber(field, value.toLongLong(), bytes);
    }
    const Result<QByteArray> number = numberDigits(field, value);
    if (!number) {
        return number.status();
    }
    const QByteArray& digits = *number;
    if (digits.size() > field.length) {
        return doesNotFit(field, digits);
    }
    bytes->fill(' ', field.length);
    // Replaces as many blanks as there are digits, so the width stays the same: 3.14 in a width of
    // 8 goes in at offset 4.
    bytes->replace(field.length - digits.size(), digits.size(), digits);
    return Status::success();
}

Status encodeDate(const DbfField& field, const QVariant& value, QByteArray* bytes) {
    // Stays invalid for a value that is neither a date nor text, which the check below then
    // refuses.
    QDate date;
    const int id = value.metaType().id();
    if (id == QMetaType::QDate || id == QMetaType::QDateTime) {
        date = value.toDate();
    } else if (isText(value)) {
        QString text = value.toString().trimmed();
        // 2024-03-05T14:30 has its T at index 10 and is cut to 2024-03-05. Other longer texts are
        // kept whole and fail to parse.
        if (text.size() > 10 && (text[10] == u' ' || text[10] == u'T')) {
            text.truncate(10);  // a date-time whose time is dropped
        }
        date = QDate::fromString(text, text.size() == 8 ? QStringLiteral("yyyyMMdd") : QStringLiteral("yyyy-MM-dd"));
    }
    // The year range keeps the year to four digits, so the output below is 8 characters and fits
    // the buffer with its terminating zero.
    if (!date.isValid() || date.year() < 1 || date.year() > 9999) {
        return Status::failure(
            QStringLiteral("le champ %1 attend une date, pas « %2 »").arg(field.name, value.toString()));
    }
    char digits[9];
    std::snprintf(digits, sizeof digits, "%04d%02d%02d", date.year(), date.month(), date.day());
    *bytes = QByteArray(digits, 8);
    return Status::success();
}

Status encodeLogical(const DbfField& field, const QVariant& value, QByteArray* bytes) {
    // Numbers are judged by value, so 2 is true and 0 is false. A value that is not text and gives
    // no number goes on to the comparison by text.
    if (!isText(value)) {
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (ok || value.metaType().id() == QMetaType::Bool) {
            *bytes = (number != 0 || value.toBool()) ? "T" : "F";
            return Status::success();
        }
    }
    const QString text = value.toString().trimmed().toUpper();
    if (text == u"T" || text == u"Y" || text == u"1") {
        *bytes = "T";
    } else if (text == u"F" || text == u"N" || text == u"0") {
        *bytes = "F";
    } else {
        return Status::failure(
            QStringLiteral("le champ %1 attend vrai ou faux (T ou F), pas « %2 »").arg(field.name, value.toString()));
    }
    return Status::success();
}

Status encodeText(const DbfField& field, const QVariant& value, const CodePage& codePage, QByteArray* bytes) {
    QByteArray encoded = codePage.encode(value.toString());
    // The width counts bytes, so the size is compared after encoding and not on the QString.
    if (encoded.size() > field.length) {
        return Status::failure(QStringLiteral("un texte de %1 caractères ne tient pas dans le champ %2 (largeur %3)")
                                   .arg(encoded.size())
                                   .arg(field.name)
                                   .arg(field.length));
    }
    encoded.resize(field.length, ' ');
    *bytes = std::move(encoded);
    return Status::success();
}

bool isBlankValue(const QVariant& value) {
    return value.isNull() || (isText(value) && value.toString().trimmed().isEmpty());
}

}  // namespace

Status encodeCell(const DbfField& field, const QVariant& value, const CodePage& codePage, QByteArray* bytes) {
    // Text comes before the blank test, so that blanks too long for the field are refused like
    // other long texts. Null becomes an empty text and is padded by the same path.
    if (field.type == 'C') {
        return encodeText(field, value.isNull() ? QVariant(QString()) : value, codePage, bytes);
    }
    // A null for a memo field ends here too, as blanks, which mean no memo; other memo values
    // reach the default case.
    if (isBlankValue(value)) {
        *bytes = QByteArray(field.length, ' ');
        return Status::success();
    }
    switch (field.type) {
    case 'N':
    case 'F':
        return encodeNumber(field, value, bytes);
    case 'D':
        return encodeDate(field, value, bytes);
    case 'L':
        return encodeLogical(field, value, bytes);
    default:
        return Status::failure(QStringLiteral("le champ %1, de type %2, ne s'écrit pas comme une valeur simple")
                                   .arg(field.name, QChar::fromLatin1(field.type)));
    }
}

}  // namespace kestrane::dbase
