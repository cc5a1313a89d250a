/*
 * Turns a trimester's computed figures into named field values and stores them in one existing row
 * of a dBASE result table. resultRecordValues builds the list from the figures and optional
 * comments; writeResultRecord opens the file, finds the row by counting live records, has every
 * value checked and the numbers rounded, and only then updates the fields one by one. No row is
 * ever added. Each failure returns a status whose message gives the cause, followed by a line
 * saying that the trimester was not stored.
 */
#include "results/result_record_writer.h"

#include "dbase/dbf_table.h"
#include "platform/common_helpers.h"
#include "platform/nocase_files.h"
#include "platform/number_format.h"
#include "results/result_record_fields.h"

#include <QLocale>

#include <optional>

namespace kestrane::results {

QString resultTableFile(ResultTable table) {
    return table == ResultTable::KRP ? QStringLiteral("KRP.DBF") : QStringLiteral("NATIONAL.DBF");
}

namespace {

QString notStored(ResultTable table, int trimsel) {
    return QStringLiteral("Les résultats du trimestre %1 n'ont pas été enregistrés dans le fichier %2.")
        .arg(trimsel)
        .arg(resultTableFile(table));
}

Status failure(ResultTable table, int trimsel, const QString& cause) {
    return Status::failure(cause + u'\n' + notStored(table, trimsel));
}

// Index of the live record that is row `trimsel`, or nullopt.
std::optional<qint64> liveRow(dbase::DbfTable& file, int trimsel) {
    // Counts records not marked deleted, from 1: with records live, deleted, live, trimester 2 is
    // index 2. An unreadable deletion mark ends the search, and the caller reports the row as
    // absent.
    int seen = 0;
    for (qint64 index = 0; index < file.recordCount(); ++index) {
        const Result<bool> deleted = file.isDeleted(index);
        if (!deleted) {
            return std::nullopt;
        }
        if (!*deleted && ++seen == trimsel) {
            return index;
        }
    }
    return std::nullopt;
}

// A figure rounded to `decimals` as the results tab rounds it (half away from
// zero on its decimal value), so that the record keeps the figure the user
// saw: 23 pupils of 160 are 14.38 %, where the nearest binary value,
// 14.37499…, would give 14.37. Whole numbers pass unchanged.
QVariant roundedAsShown(const QVariant& value, int decimals) {
    if (value.typeId() != QMetaType::Double) {
        return value;
    }
    // Two decimals give the pattern "0.00", none gives "0". The C locale keeps the decimal point,
    // whatever the user's settings.
    const QString pattern = decimals > 0 ? QStringLiteral("0.") + QString(decimals, u'0') : QStringLiteral("0");
    return platform::formatNumber(value.toDouble(), pattern, QLocale::c());
}

// One checked write: the field's position in the file and the value as it will be stored, already
// rounded if numeric.
struct Change {
    int field;
    QVariant value;
};

// Checks every value against its field; the changes in the order they are
// written, memos first so that nothing is overwritten before the memo file
// has grown.
Result<QList<Change>> checkedChanges(const dbase::DbfTable& file, ResultTable table, int trimsel,
                                     const RecordValues& values) {
    QList<Change> memos;
    QList<Change> numbers;
    for (const auto& [name, value] : values) {
        const int field = file.fieldIndex(name);
        if (field < 0) {
            return failure(table, trimsel,
                           QStringLiteral("Le champ %1 manque au fichier %2.").arg(name, resultTableFile(table)));
        }
        const dbase::DbfField& descriptor = file.fields().at(field);
        // The value's own type decides what is expected: a string must go to a memo field,
        // anything else to a numeric one.
        const bool memo = value.typeId() == QMetaType::QString;
        const bool typeFits = memo ? descriptor.type == 'M' : descriptor.type == 'N' || descriptor.type == 'F';
        if (!typeFits) {
            return failure(
                table, trimsel,
                QStringLiteral("Le champ %1 du fichier %2 n'a pas le type attendu.").arg(name, resultTableFile(table)));
        }
        if (memo) {
            const QString text = value.toString();
            // A character the code page lacks does not survive encoding and decoding, so a
            // difference means the comment would be stored altered.
            if (file.codePage().decode(file.codePage().encode(text)) != text) {
                return failure(table, trimsel,
                               QStringLiteral("Le commentaire %1 contient des caractères que le fichier %2 "
                                              "ne peut pas contenir.")
                                   .arg(name, resultTableFile(table)));
            }
            memos.append({field, value});
            continue;
        }
        // Rounding comes before the trial encoding, since it can add a digit: with one decimal,
        // 99.96 becomes 100.0, one character wider than 99.9.
        const QVariant stored = roundedAsShown(value, descriptor.decimals);
        QByteArray bytes;
        // The encoded bytes are discarded; only whether the value fits matters here.
        if (!dbase::encodeCell(descriptor, stored, file.codePage(), &bytes)) {
            return failure(
                table, trimsel,
                QStringLiteral("La valeur %1 ne tient pas dans le champ %2 du fichier %3.")
                    .arg(QLocale().toString(value.toDouble(), 'f', descriptor.decimals), name, resultTableFile(table)));
        }
        numbers.append({field, stored});
    }
    return memos + numbers;
}

}  // namespace

qint64 schoolYearNumber(const QDate& today) {
    int decalage_annee = 0;
    // Text that is not a number would give 0 here, without an error.
    return platform::DonneAnneeScolaire(today, decalage_annee).toLongLong();
}

RecordValues resultRecordValues(qint64 annee, const TrimesterRecord& record, const QStringList& comments) {
    RecordValues values = {{QStringLiteral("ANNEE"), QVariant::fromValue<qlonglong>(annee)}};
    for (int t = 0; t < kTestCount; ++t) {
        for (int l = 0; l < kLevelCount; ++l) {
            // Shares and speed figures lie level by level, three tests each: level 1, test 2 is
            // cell 5. The means are nested by level, then test.
            const auto lt = static_cast<std::size_t>(3 * l + t);
            values.append(
                {meanFieldName(l, t), record.means.at(static_cast<std::size_t>(l)).at(static_cast<std::size_t>(t))});
            const auto& shares = record.shares.at(lt);
            for (int g = 0; g < kCategoryGroups; ++g) {
                values.append({shareFieldName(l, t, g), shares ? shares->at(static_cast<std::size_t>(g)) : 0.0});
            }
            values.append({speedFieldName(l, t), record.speedShares.at(lt)});
        }
    }
    for (int l = 0; l < kLevelCount; ++l) {
        for (int r = 0; r < 4; ++r) {
            values.append({weakCountFieldName(l, r),
                           QVariant::fromValue<qlonglong>(
                               record.weakCounts.at(static_cast<std::size_t>(l)).at(static_cast<std::size_t>(r)))});
        }
    }
    // Stops at the shorter list: no comments add no fields, so the row's stored comments stay
    // untouched, and a fourth would be ignored.
    for (int c = 0; c < comments.size() && c < commentFieldNames().size(); ++c) {
        values.append({commentFieldNames().at(c), comments.at(c)});
    }
    return values;
}

Status writeResultRecord(const QString& path, ResultTable table, int trimsel, const RecordValues& values) {
    // The user is told which file failed; the cause is for developers.
    Result<dbase::DbfTable> file = dbase::DbfTable::open(path, dbase::DbfTable::Access::ReadWrite);
    if (!file) {
        return failure(table, trimsel,
                       QStringLiteral("Le fichier %1 est absent, illisible ou endommagé.").arg(resultTableFile(table)));
    }
    // A trimester of 0, or one beyond the live records, finds no row and ends here before any
    // write.
    const std::optional<qint64> row = liveRow(*file, trimsel);
    if (!row) {
        return failure(table, trimsel,
                       QStringLiteral("Le fichier %1 n'a pas de ligne pour le trimestre %2.")
                           .arg(resultTableFile(table))
                           .arg(trimsel));
    }
    const Result<QList<Change>> changes = checkedChanges(*file, table, trimsel, values);
    if (!changes) {
        return changes.status();
    }
    for (const Change& change : *changes) {
        // The first field that cannot be written ends the loop with a failure.
        if (!file->updateField(*row, change.field, change.value)) {
            return failure(table, trimsel,
                           QStringLiteral("L'écriture du fichier %1 a échoué.").arg(resultTableFile(table)));
        }
    }
    return Status::success();
}

}  // namespace kestrane::results
