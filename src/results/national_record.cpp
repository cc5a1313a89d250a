/*
 * Loads one trimester of the national dBase table into a NationalRecord, or returns a message for
 * the user. readNationalRecord() opens the table read-only, uses liveRecords() to find the row by
 * its position among the records not deleted, and hands that row to readValues(). The values are
 * fetched through a RowReader, which remembers the first failure, so readValues() runs to its end
 * without checks and the outcome is tested once afterwards.
 */
#include "results/national_record.h"

#include "dbase/dbf_table.h"
#include "dbase/table_pair_check.h"
#include "results/result_record_fields.h"

#include <cmath>
#include <optional>

namespace kestrane::results {

namespace {

// Both the highest trimester accepted and the number of live rows the table must have: the
// position of a row is its trimester.
constexpr int kTrimesterRows = 3;

Status failure(const QString& cause) {
    return Status::failure(cause + QStringLiteral("\nLes résultats nationaux ne peuvent pas être affichés."));
}

// The national file at `path` cannot be read: the message names its memo
// file NATIONAL.DBT when the table itself is sound.
Status damaged(const QString& path) {
    // An empty path skips the check and is reported as NATIONAL.DBF.
    const bool memo = !path.isEmpty() && dbase::checkTableWithMemo(path).damaged == dbase::DamagedHalf::Memo;
    return failure(QStringLiteral("Le fichier des résultats nationaux %1 est absent, illisible ou endommagé.")
                       .arg(memo ? QStringLiteral("NATIONAL.DBT") : QStringLiteral("NATIONAL.DBF")));
}

// Indexes of the first three live records, in table order.
std::optional<QList<qint64>> liveRecords(dbase::DbfTable& file) {
    // With record 1 deleted among records 0 to 3 the list is 0, 2, 3, so trimester 2 is read from
    // record 2. A deletion mark that cannot be read gives nullopt, which the caller reports as
    // damage; a table that is too short gives a short list, which has its own message.
    QList<qint64> live;
    for (qint64 index = 0; index < file.recordCount() && live.size() < kTrimesterRows; ++index) {
        const Result<bool> deleted = file.isDeleted(index);
        if (!deleted) {
            return std::nullopt;
        }
        if (!*deleted) {
            live.append(index);
        }
    }
    return live;
}

// The values of one row, read by field name with their checks.
class RowReader {
public:
    // Keeps references to the table and the row: both must outlive the reader.
    RowReader(const dbase::DbfTable& file, const dbase::DbfRecord& row, int trimsel)
        : file_(file), row_(row), trimsel_(trimsel) {}

    bool ok() const { return status_.ok(); }
    const Status& status() const { return status_; }

    double number(const QString& name) {
        const QVariant value = field(name);
        const int type = value.typeId();
        const bool numeric = type == QMetaType::LongLong || type == QMetaType::Double;
        if (ok() && (!numeric || !std::isfinite(value.toDouble()))) {
            fail(QStringLiteral("Le champ %1 du trimestre %2 du fichier des résultats nationaux NATIONAL.DBF "
                                "ne contient pas un nombre.")
                     .arg(name)
                     .arg(trimsel_));
        }
        return ok() ? value.toDouble() : 0.0;
    }

    qint64 count(const QString& name) {
        const double value = number(name);
        // 2.5 fails the floor test. The limit of 1e15 keeps the value within the whole numbers
        // that a double holds exactly and makes the cast to qint64 well defined. Negative whole
        // numbers pass.
        if (ok() && (value != std::floor(value) || std::fabs(value) > 1e15)) {
            fail(QStringLiteral("Le champ %1 du trimestre %2 du fichier des résultats nationaux NATIONAL.DBF "
                                "ne contient pas un nombre entier.")
                     .arg(name)
                     .arg(trimsel_));
        }
        return ok() ? static_cast<qint64>(value) : 0;
    }

    QString text(const QString& name) {
        // Text is not checked for its type: only a field missing from the table makes this fail.
        const QVariant value = field(name);
        return value.isNull() ? QString() : value.toString();
    }

private:
    QVariant field(const QString& name) {
        // After a failure nothing more is looked up, so the message kept is that of the first
        // field that failed.
        if (!ok()) {
            return {};
        }
        const int index = file_.fieldIndex(name);
        if (index < 0) {
            fail(QStringLiteral("Le champ %1 manque au fichier des résultats nationaux NATIONAL.DBF.").arg(name));
            return {};
        }
        // The position found in the table's field list is used directly in the row, so both must
        // have the same order.
        return row_.values.at(index);
    }

    void fail(const QString& cause) { status_ = failure(cause); }

    const dbase::DbfTable& file_;
    const dbase::DbfRecord& row_;
    int trimsel_;
    Status status_;
};

NationalRecord readValues(RowReader& reader) {
    // After a failure the remaining figures come back as 0 and the texts as empty, so the record
    // means nothing until the caller has checked reader.ok().
    NationalRecord record;
    for (int l = 0; l < kLevelCount; ++l) {
        for (int t = 0; t < kTestCount; ++t) {
            // Level 1, test 2 is stored at 5, the index that the distribution charts split again
            // into level and test.
            const auto lt = static_cast<std::size_t>(3 * l + t);
            record.means.at(static_cast<std::size_t>(l)).at(static_cast<std::size_t>(t)) =
                reader.number(meanFieldName(l, t));
            for (int g = 0; g < kCategoryGroups; ++g) {
                record.shares.at(lt).at(static_cast<std::size_t>(g)) = reader.number(shareFieldName(l, t, g));
            }
            record.speedShares.at(lt) = reader.number(speedFieldName(l, t));
        }
        for (int r = 0; r < 4; ++r) {
            record.weakCounts.at(static_cast<std::size_t>(l)).at(static_cast<std::size_t>(r)) =
                reader.count(weakCountFieldName(l, r));
        }
    }
    for (const QString& comment : commentFieldNames()) {
        record.comments.append(reader.text(comment));
    }
    return record;
}

}  // namespace

Result<NationalRecord> readNationalRecord(const QString& path, int trimsel) {
    if (trimsel < 1 || trimsel > kTrimesterRows) {
        return failure(QStringLiteral("Trimestre %1 inconnu.").arg(trimsel));
    }
    if (path.isEmpty()) {
        return damaged(path);
    }
    Result<dbase::DbfTable> file = dbase::DbfTable::open(path, dbase::DbfTable::Access::ReadOnly);
    if (!file) {
        return damaged(path);
    }
    const std::optional<QList<qint64>> live = liveRecords(*file);
    if (!live) {
        return damaged(path);
    }
    // Three rows are required whichever trimester is asked; this also keeps the index trimsel - 1
    // below within the list.
    if (live->size() < kTrimesterRows) {
        return failure(
            QStringLiteral("Le fichier des résultats nationaux NATIONAL.DBF ne contient pas "
                           "les trois trimestres."));
    }
    const Result<dbase::DbfRecord> row = file->readRecord(live->at(trimsel - 1));
    if (!row) {
        return damaged(path);
    }
    RowReader reader(*file, *row, trimsel);
    NationalRecord record = readValues(reader);
    if (!reader.ok()) {
        return reader.status();
    }
    return record;
}

}  // namespace kestrane::results
