/*
 * Turns the text of parameter declarations into typed descriptions and back, and converts values
 * to those types before they are bound. A declaration ends as one of two types, Integer or Text,
 * and toParameterType uses that type to choose between toWholeNumber with 32-bit limits and the
 * plain text of the value. Unreadable input comes back as a failed result.
 */
#include "store/query_parameter.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace kestrane::store {

namespace {

// The comma is tried as a decimal sign only after the text has failed as it stands: "12,5" becomes
// "12.5" on the second reading.
bool readNumber(const QString& text, double& number) {
    const QString trimmed = text.trimmed();
    bool ok = false;
    number = QLocale::c().toDouble(trimmed, &ok);
    if (!ok) {
        number = QLocale::c().toDouble(QString(trimmed).replace(u',', u'.'), &ok);
    }
    // QLocale also accepts "inf" and "nan"; refusing them keeps the range test and the integer
    // cast in toWholeNumber on finite values.
    return ok && std::isfinite(number);
}

}  // namespace

Result<QList<QueryParameter>> parseParameterDeclarations(const QString& declarations) {
    QList<QueryParameter> parameters;
    static const QRegularExpression pattern(QStringLiteral("^\\s*([A-Za-z_][A-Za-z0-9_]*)\\s+(\\w+)\\s*$"));
    // Empty parts are skipped, so an empty list gives no parameters and a doubled comma does no
    // harm, but a part made of spaces alone fails.
    for (const QString& part : declarations.split(u',', Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch match = pattern.match(part);
        const QString type = match.captured(2).toLower();
        if (!match.hasMatch() || (type != u"long" && type != u"integer" && type != u"short" && type != u"text")) {
            return Status::failure(QStringLiteral("Déclaration de paramètre illisible : %1").arg(part.trimmed()));
        }
        // Long, Integer and Short become one type, so a Short takes the full 32-bit range and is
        // written back as "Long".
        parameters.append({match.captured(1), type == u"text" ? ParameterType::Text : ParameterType::Integer});
    }
    return parameters;
}

QString formatParameterDeclarations(const QList<QueryParameter>& parameters) {
    QStringList parts;
    for (const QueryParameter& parameter : parameters) {
        parts << parameter.name +
                     (parameter.type == ParameterType::Text ? QStringLiteral(" Text") : QStringLiteral(" Long"));
    }
    return parts.join(QStringLiteral(", "));
}

Result<QVariant> toWholeNumber(const QVariant& value, qint64 minimum, qint64 maximum) {
    // Tested before the text branch, where a null text would otherwise be refused as no number.
    if (value.isNull()) {
        return QVariant();
    }
    double number = 0;
    if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray) {
        if (!readNumber(value.toString(), number)) {
            return Status::failure(
                QStringLiteral("Type de données incompatible : « %1 » n'est pas un nombre").arg(value.toString()));
        }
    } else {
        bool ok = false;
        number = value.toDouble(&ok);
        if (!ok) {
            return Status::failure(QStringLiteral("Type de données incompatible : %1").arg(value.toString()));
        }
    }
    const double rounded = std::nearbyint(number);  // default rounding mode: halves to even
    // The rounded value is compared, not the original: with a maximum of 32767, 32767.4 passes as
    // 32767 and 32767.5 fails as 32768.
    if (rounded < static_cast<double>(minimum) || rounded > static_cast<double>(maximum)) {
        return Status::failure(QStringLiteral("Dépassement de capacité : %1").arg(value.toString()));
    }
    return QVariant(static_cast<qlonglong>(rounded));
}

Result<QVariant> toParameterType(const QVariant& value, ParameterType type) {
    if (type == ParameterType::Integer) {
        return toWholeNumber(value, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
    }
    return value.isNull() ? QVariant() : QVariant(value.toString());
}

}  // namespace kestrane::store
