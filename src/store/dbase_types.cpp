/*
 * Converts between dBase field descriptors and the column types declared in SQL. A sized type
 * keeps its width and decimals both ways: N with 8 and 2 becomes NUMERIC(8,2) and then N with 8
 * and 2 again.
 */
#include "store/dbase_types.h"

#include <QRegularExpression>

namespace kestrane::store {

QString declaredTypeOf(const dbase::DbfField& field) {
    switch (field.type) {
    case 'N':
        return QStringLiteral("NUMERIC(%1,%2)").arg(field.length).arg(field.decimals);
    case 'F':
        return QStringLiteral("FLOAT(%1,%2)").arg(field.length).arg(field.decimals);
    case 'D':
        return QStringLiteral("DATE");
    case 'L':
        return QStringLiteral("LOGICAL");
    case 'M':
        return QStringLiteral("MEMO TEXT");
    // Any other type code, C included, becomes CHAR and so returns as C.
    default:
        return QStringLiteral("CHAR(%1)").arg(field.length);
    }
}

dbase::DbfField dbaseFieldFor(const QString& name, const QString& declaredType, const QVariant& sample) {
    // The anchors demand the whole type: VARCHAR(30) does not match and ends as C with 254.
    static const QRegularExpression sized(QStringLiteral("^(CHAR|NUMERIC|FLOAT)\\s*\\((\\d+)(?:\\s*,\\s*(\\d+))?\\)$"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QString type = declaredType.trimmed().toUpper();
    const QRegularExpressionMatch match = sized.match(type);
    if (match.hasMatch()) {
        const QString kind = match.captured(1).toUpper();
        const char code = kind == u"CHAR" ? 'C' : kind == u"NUMERIC" ? 'N' : 'F';
        // Without a second number the capture is empty and toInt() gives 0 decimals.
        return {name, code, match.captured(2).toInt(), code == 'C' ? 0 : match.captured(3).toInt()};
    }
    if (type == u"DATE") return {name, 'D', 8, 0};
    if (type == u"LOGICAL") return {name, 'L', 1, 0};
    if (type.startsWith(u"MEMO")) return {name, 'M', 10, 0};
    // The sample value counts only when no type is declared.
    const bool whole =
        type.contains(u"INT") ||
        (type.isEmpty() && (sample.typeId() == QMetaType::LongLong || sample.typeId() == QMetaType::Int));
    const bool real = type.contains(u"REAL") || type.contains(u"FLOA") || type.contains(u"DOUB") ||
                      (type.isEmpty() && sample.typeId() == QMetaType::Double);
    // Whole is tested before real, so FLOATING POINT, which contains both INT and FLOA, becomes N
    // with 11 and 0.
    if (whole) return {name, 'N', 11, 0};
    if (real) return {name, 'N', 20, 5};
    return {name, 'C', 254, 0};
}

}  // namespace kestrane::store
