/*
 * Refuses a district set at its first fault, with a French phrase that names it. checkDistrictSet
 * starts with the descriptor fields already in memory, then scans the texts of two tables, and
 * last looks up each pupil's class in a set built from the class table. Each step returns a Status
 * and a failure ends the run, so the tables after it are not opened. Tables are opened read-only,
 * and nothing about a set is kept between calls.
 */
#include "import/district_set_checks.h"

#include "dbase/dbf_cell.h"
#include "dbase/dbf_table.h"
#include "platform/nocase_files.h"

#include <QRegularExpression>
#include <QSet>

#include <optional>
#include <utility>

namespace kestrane::import {

namespace {

// The first control character of `text` (NUL, line breaks, tabulations and
// the like), or nullopt.
std::optional<QChar> controlCharacter(const QString& text) {
    // The category covers codes 0 to 31 and also 127 to 159. The loop follows the length of the
    // QString, so a NUL in the middle does not end the scan.
    for (const QChar ch : text) {
        if (ch.category() == QChar::Other_Control) {
            return ch;
        }
    }
    return std::nullopt;
}

// Gives the character as a decimal number, since it cannot be shown in a message: a tabulation
// reads "code 9".
QString codeOf(QChar ch) { return QStringLiteral("code %1").arg(ch.unicode()); }

// Field 1 of a published set's descriptor is its district's campaign number,
// which names the operation of the merge: written as a whole number, it must
// be one that a campaign can bear (a positive number the campaign table holds).
Status checkCampaignNumber(const QString& field) {
    // A field that is not digits with an optional sign is accepted as it stands: "12A" passes, and
    // so does an empty one. Only whole numbers go on to the range tests.
    static const QRegularExpression wholeNumber(QStringLiteral("^[+-]?[0-9]+$"));
    if (!wholeNumber.match(field).hasMatch()) {
        return Status::success();
    }
    bool fits = false;
    // Beyond 64 bits, as with 9223372036854775808, toLongLong returns 0 and clears `fits`. Without
    // the flag, that 0 would be reported below as a number that is not positive.
    const qlonglong number = field.toLongLong(&fits);
    if (!fits) {
        return Status::failure(
            QStringLiteral("le numéro de campagne %1 de son descripteur expcamp.txt est trop grand").arg(field));
    }
    // "0" and "-3" are refused here, while "+7" and "007" both read as 7 and pass.
    if (number < 1) {
        return Status::failure(QStringLiteral("le numéro de campagne %1 de son descripteur expcamp.txt n'est pas "
                                              "valable : un numéro de campagne est un nombre entier positif")
                                   .arg(field));
    }
    return Status::success();
}

}  // namespace

Status checkDistrictDescriptor(const DescriptorTables& tables) {
    const std::pair<const char*, const QString*> fields[] = {
        {"exp_nom", &tables.desc_nom[1]}, {"exp_nomcoll", &tables.desc_coll[1]}, {"exp_Date", &tables.desc_date[1]}};
    for (const auto& [name, value] : fields) {
        // The limit itself is admitted: 999 UTF-16 units pass, 1000 fail. The message gives the
        // length and not the overlong text.
        if (value->size() > kMaxDescriptorFieldLength) {
            return Status::failure(QStringLiteral("le champ %1 de son descripteur expcamp.txt compte %2 caractères, "
                                                  "plus que les %3 admis")
                                       .arg(QLatin1String(name))
                                       .arg(value->size())
                                       .arg(kMaxDescriptorFieldLength));
        }
        if (const std::optional<QChar> control = controlCharacter(*value)) {
            return Status::failure(
                QStringLiteral("le champ %1 de son descripteur expcamp.txt contient un caractère de contrôle (%2)")
                    .arg(QLatin1String(name), codeOf(*control)));
        }
    }
    // This comes after the loop because `$` in the pattern also matches before a final line break;
    // a name such as "12" followed by one has already been refused as holding a control character.
    return checkCampaignNumber(tables.desc_nom[1]);
}

namespace {

// The name is looked up without regard to case, so ECOLE.DBF serves for ecole.dbf. An empty path
// means that no such file was found, and becomes a failure that names it.
Result<dbase::DbfTable> openTable(const QString& importFolder, const QString& name) {
    const QString path = platform::findNoCase(importFolder, name);
    if (path.isEmpty()) {
        return Status::failure(QStringLiteral("le fichier %1 est absent").arg(name));
    }
    return dbase::DbfTable::open(path, dbase::DbfTable::Access::ReadOnly);
}

// Calls `visit(record)` for every record of `table` not marked deleted.
template <typename Visit>
Status forEachRecord(dbase::DbfTable& table, Visit visit) {
    for (qint64 index = 0; index < table.recordCount(); ++index) {
        Result<dbase::DbfRecord> record = table.readRecord(index);
        if (!record) {
            return record.status();
        }
        if (record->deleted) {
            continue;
        }
        if (Status visited = visit(index, *record); !visited) {
            return visited;
        }
    }
    return Status::success();
}

// No control character in the text columns `columns` of the table `name`.
Status checkTexts(const QString& importFolder, const QString& name, const QStringList& columns) {
    Result<dbase::DbfTable> table = openTable(importFolder, name);
    if (!table) {
        return table.status();
    }
    // Column positions are looked up once, before the records are read. A column that the table
    // lacks is passed over here, whereas checkPupilClasses fails on one.
    QList<std::pair<QString, int>> present;
    for (const QString& column : columns) {
        if (const int field = table->fieldIndex(column); field >= 0) {
            present.append({column, field});
        }
    }
    return forEachRecord(*table, [&](qint64 index, const dbase::DbfRecord& record) {
        for (const auto& [column, field] : present) {
            if (const std::optional<QChar> control = controlCharacter(record.values.value(field).toString())) {
                return Status::failure(
                    QStringLiteral("la valeur de %1 de la ligne %2 de %3 contient un caractère de contrôle (%4)")
                        .arg(column)
                        .arg(index + 1)
                        .arg(name, codeOf(*control)));
            }
        }
        return Status::success();
    });
}

// The pair (school, class) of a record, read from two numeric columns.
using ClassKey = std::pair<qlonglong, qlonglong>;

// The class number alone is not enough, so pairs are compared: if classe.dbf holds (12, 3) and (7,
// 4), a pupil in school 12, class 4 is refused.
Status checkPupilClasses(const QString& importFolder) {
    Result<dbase::DbfTable> classes = openTable(importFolder, QStringLiteral("classe.dbf"));
    if (!classes) {
        return classes.status();
    }
    QSet<ClassKey> known;
    const int school = classes->fieldIndex(QStringLiteral("NO_ECOLE"));
    const int number = classes->fieldIndex(QStringLiteral("NOCLASSE"));
    if (school < 0 || number < 0) {
        return Status::failure(QStringLiteral("le fichier classe.dbf n'a pas les colonnes NO_ECOLE et NOCLASSE"));
    }
    if (Status read = forEachRecord(
            *classes,
            [&](qint64, const dbase::DbfRecord& record) {
                known.insert({record.values.value(school).toLongLong(), record.values.value(number).toLongLong()});
                return Status::success();
            });
        !read) {
        return read;
    }
    Result<dbase::DbfTable> pupils = openTable(importFolder, QStringLiteral("eleve.dbf"));
    if (!pupils) {
        return pupils.status();
    }
    // The school column is spelt NOECOLE in this table but NO_ECOLE in classe.dbf.
    const int pupilSchool = pupils->fieldIndex(QStringLiteral("NOECOLE"));
    const int pupilClass = pupils->fieldIndex(QStringLiteral("NOCLASSE"));
    if (pupilSchool < 0 || pupilClass < 0) {
        return Status::failure(QStringLiteral("le fichier eleve.dbf n'a pas les colonnes NOECOLE et NOCLASSE"));
    }
    return forEachRecord(*pupils, [&](qint64 index, const dbase::DbfRecord& record) {
        const QVariant schoolValue = record.values.value(pupilSchool);
        const QVariant classValue = record.values.value(pupilClass);
        // Null is tested first because toLongLong turns it into 0, which would match a class whose
        // own key converts to 0.
        if (schoolValue.isNull() || classValue.isNull() ||
            !known.contains({schoolValue.toLongLong(), classValue.toLongLong()})) {
            // Class and school go in through one arg call, so a "%3" inside the class text would
            // not be taken for a placeholder.
            return Status::failure(QStringLiteral("l'élève de la ligne %1 de eleve.dbf est dans la classe %2 de "
                                                  "l'école %3, que classe.dbf ne contient pas")
                                       .arg(index + 1)
                                       .arg(classValue.toString(), schoolValue.toString()));
        }
        return Status::success();
    });
}

}  // namespace

Status checkDistrictSet(const DescriptorTables& tables, const QString& importFolder) {
    if (Status checked = checkDistrictDescriptor(tables); !checked) {
        return checked;
    }
    if (Status checked = checkTexts(importFolder, QStringLiteral("ecole.dbf"),
                                    {QStringLiteral("NOM_ECOLE"), QStringLiteral("NOM_COMM"),
                                     QStringLiteral("NOM_COLL"), QStringLiteral("NOM_COMC")});
        !checked) {
        return checked;
    }
    if (Status checked = checkTexts(importFolder, QStringLiteral("valitem.dbf"), {QStringLiteral("LIBELLE")});
        !checked) {
        return checked;
    }
    // Reached only when the descriptor and texts have passed. An eleve.dbf without records passes
    // too, provided that both tables open and have their key columns.
    return checkPupilClasses(importFolder);
}

}  // namespace kestrane::import
