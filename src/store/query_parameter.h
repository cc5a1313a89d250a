#pragma once

#include "platform/status.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace kestrane::store {

// Declared type of a stored query's parameter.
enum class ParameterType {
    Integer,  // a 32-bit whole number (the campaign and operation numbers)
    Text,     // a text (the class level)
};

struct QueryParameter {
    QString name;
    ParameterType type = ParameterType::Text;
};

// Parses a declaration list "NUM_CAMP Long, X_NIV Text" (types Long, Integer,
// Short, Text; case ignored). Failure names the declaration it cannot read.
Result<QList<QueryParameter>> parseParameterDeclarations(const QString& declarations);

// The inverse of parseParameterDeclarations.
QString formatParameterDeclarations(const QList<QueryParameter>& parameters);

// Converts `value` to a whole number within [minimum, maximum]: a number is
// rounded to the nearest integer, halves to the even neighbour; a text is read
// as a number first ("12", "12.5" or "12,5"). A null value stays null.
// Failure for a text that is no number and for a value out of range.
Result<QVariant> toWholeNumber(const QVariant& value, qint64 minimum, qint64 maximum);

// Converts `value` to the declared type of a parameter: Integer as
// toWholeNumber within 32 bits, Text as its text. A null value stays null.
Result<QVariant> toParameterType(const QVariant& value, ParameterType type);

}  // namespace kestrane::store
