#include "dbase/dbf_field.h"

#include <QSet>

namespace kestrane::dbase {

namespace {

bool validName(const QString& name) {
    if (name.isEmpty() || name.size() > 10 || !(name[0].isLetter() && name[0].unicode() < 0x80)) {
        return false;
    }
    for (QChar ch : name) {
        const bool ascii = ch.unicode() < 0x80;
        if (!ascii || !(ch.isLetterOrNumber() || ch == u'_')) {
            return false;
        }
    }
    return true;
}

QString sizeFault(const DbfField& field) {
    switch (field.type) {
    case 'C':
        return field.length >= 1 && field.length <= 254 && field.decimals == 0
                   ? QString()
                   : QStringLiteral("a text field needs a width of 1 to 254 and no decimals");
    case 'N':
    case 'F': {
        const bool widthOk = field.length >= 1 && field.length <= 20;
        const bool decimalsOk = field.decimals == 0 || (field.decimals >= 1 && field.decimals <= field.length - 2);
        return widthOk && decimalsOk ? QString()
                                     : QStringLiteral("a number needs a width of 1 to 20 and at most width-2 decimals");
    }
    case 'D':
        return field.length == 8 && field.decimals == 0 ? QString() : QStringLiteral("a date has width 8");
    case 'L':
        return field.length == 1 && field.decimals == 0 ? QString() : QStringLiteral("a logical has width 1");
    case 'M':
        return field.length == 10 && field.decimals == 0 ? QString() : QStringLiteral("a memo has width 10");
    default:
        return QStringLiteral("unsupported type '%1'").arg(QChar::fromLatin1(field.type));
    }
}

}  // namespace

Status validateNewFields(const QList<DbfField>& fields) {
    if (fields.isEmpty() || fields.size() > 255) {
        return Status::failure(QStringLiteral("a table needs 1 to 255 fields, not %1").arg(fields.size()));
    }
    QSet<QString> seen;
    for (const DbfField& field : fields) {
        if (!validName(field.name)) {
            return Status::failure(
                QStringLiteral("field name \"%1\" is not 1 to 10 letters, digits or '_'").arg(field.name));
        }
        if (seen.contains(field.name.toUpper())) {
            return Status::failure(QStringLiteral("field name \"%1\" appears twice").arg(field.name));
        }
        seen.insert(field.name.toUpper());
        const QString fault = sizeFault(field);
        if (!fault.isEmpty()) {
            return Status::failure(QStringLiteral("field %1: %2").arg(field.name, fault));
        }
    }
    return Status::success();
}

}  // namespace kestrane::dbase
