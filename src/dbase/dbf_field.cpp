/*
 * Checks the columns proposed for a new table and stops at the first fault. The limits are
 * stricter than those applied to existing files in dbf_header.cpp, which accept wider text and
 * numbers.
 */
#include "dbase/dbf_field.h"

#include <QSet>

namespace kestrane::dbase {

namespace {

// isLetter and isLetterOrNumber accept letters of other scripts and accented ones such as é, so
// the range below 0x80 is tested as well.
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

// Returns an empty string when the size is allowed, else the phrase that validateNewFields puts
// after the field's name.
QString sizeFault(const DbfField& field) {
    switch (field.type) {
    case 'C':
        return field.length >= 1 && field.length <= 254 && field.decimals == 0
                   ? QString()
                   : QStringLiteral("un texte a une largeur de 1 à 254 et aucune décimale");
    case 'N':
    case 'F': {
        const bool widthOk = field.length >= 1 && field.length <= 20;
        // The 2 leaves room for a digit and the point: a width of 5 allows 3 decimals, as in
        // 0.123, and a width of 2 allows none.
        const bool decimalsOk = field.decimals == 0 || (field.decimals >= 1 && field.decimals <= field.length - 2);
        return widthOk && decimalsOk
                   ? QString()
                   : QStringLiteral("un nombre a une largeur de 1 à 20 et au plus largeur - 2 décimales");
    }
    case 'D':
        return field.length == 8 && field.decimals == 0 ? QString() : QStringLiteral("une date a une largeur de 8");
    case 'L':
        return field.length == 1 && field.decimals == 0 ? QString()
                                                        : QStringLiteral("une valeur logique a une largeur de 1");
    case 'M':
        return field.length == 10 && field.decimals == 0 ? QString() : QStringLiteral("un mémo a une largeur de 10");
    default:
        return QStringLiteral("le type « %1 » est inconnu").arg(QChar::fromLatin1(field.type));
    }
}

}  // namespace

Status validateNewFields(const QList<DbfField>& fields) {
    if (fields.isEmpty() || fields.size() > 255) {
        return Status::failure(QStringLiteral("une table a de 1 à 255 champs, et non %1").arg(fields.size()));
    }
    QSet<QString> seen;
    for (const DbfField& field : fields) {
        if (!validName(field.name)) {
            return Status::failure(QStringLiteral("le nom de champ « %1 » n'est pas fait de 1 à 10 lettres, chiffres "
                                                  "ou « _ » commençant par une lettre")
                                       .arg(field.name));
        }
        // Names are compared in upper case, so Nom and NOM count as the same name.
        if (seen.contains(field.name.toUpper())) {
            return Status::failure(QStringLiteral("le nom de champ « %1 » figure deux fois").arg(field.name));
        }
        seen.insert(field.name.toUpper());
        const QString fault = sizeFault(field);
        if (!fault.isEmpty()) {
            return Status::failure(QStringLiteral("champ %1 : %2").arg(field.name, fault));
        }
    }
    return Status::success();
}

}  // namespace kestrane::dbase
