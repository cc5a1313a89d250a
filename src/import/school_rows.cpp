/*
 * Moves one school from the import tables into the campaign tables within a single transaction.
 * `recordSchool` chooses the new numbers, inserts the operation row, marks where each campaign
 * table ends, lets the stored queries append, then stamps the rows beyond the marks. The marks
 * must be taken before the append, or the new rows could not be told from the old ones. Each step
 * hands its failure back as a status, and the commit comes last.
 */
#include "import/school_rows.h"

#include "import/import_table_checks.h"
#include "store/data_sources.h"
#include "store/query_def.h"
#include "store/query_helpers.h"

#include <array>

namespace kestrane::import {

namespace {

using store::kCampaignTables;

// For statements whose result does not matter: the value is dropped and only success or failure is
// kept.
Status run(store::Database& bdd, const QString& sql, const QVariantList& values) {
    Result<QVariant> done = store::scalarValue(bdd, sql, values);
    return done ? Status::success() : done.status();
}

// The rows appended after the largest rowid each table held before are the
// import's own: earlier rows keep their numbers even when they carry the
// zero marker of an append.
struct AppendMarks {
    // Both arrays follow the order of `kCampaignTables`: the entry at an index belongs to the
    // table at that index.
    std::array<QString, kCampaignTables.size()> rowId;
    std::array<qint64, kCampaignTables.size()> lastRow{};
};

Result<AppendMarks> markTables(store::Database& bdd) {
    AppendMarks marks;
    for (std::size_t index = 0; index < kCampaignTables.size(); ++index) {
        const QString table = QLatin1String(kCampaignTables[index].name);
        const Result<QString> rowId = bdd.rowIdName(table);
        if (!rowId) {
            return rowId.status();
        }
        // COALESCE turns the null maximum of an empty table into 0, so the later test "greater
        // than the mark" takes in every row appended there.
        Result<QVariant> last =
            store::scalarValue(bdd, QStringLiteral("SELECT COALESCE(MAX(%1), 0) FROM %2").arg(*rowId, table));
        if (!last) {
            return last.status();
        }
        marks.rowId[index] = *rowId;
        marks.lastRow[index] = last->toLongLong();
    }
    return marks;
}

Status appendImportTables(store::Database& bdd) {
    for (const store::CampaignTable& table : kCampaignTables) {
        // The stored query AJOUT_<import table> appends it to its campaign table.
        Result<store::QueryDef> query = bdd.queryDef(QStringLiteral("AJOUT_") + QLatin1String(table.importTable));
        if (!query) {
            return query.status();
        }
        if (Result<qint64> appended = query->execute(); !appended) {
            return appended.status();
        }
    }
    return Status::success();
}

Status renumber(store::Database& bdd, const AppendMarks& marks, qint64 campaign, const SchoolNumbers& numbers) {
    for (std::size_t index = 0; index < kCampaignTables.size(); ++index) {
        const store::CampaignTable& table = kCampaignTables[index];
        // Table and column names cannot be bound, so they fill %1 to %3 as text, while the values
        // go to ?1 to ?4. With a mark of 120 and 25 rows appended as 121 to 145, just those 25 are
        // stamped.
        const QString sql = QStringLiteral("UPDATE %1 SET NO_CAMP = ?1, %2 = ?2, NO_OPER = ?3 WHERE %3 > ?4")
                                .arg(QLatin1String(table.name), QLatin1String(table.schoolColumn), marks.rowId[index]);
        if (Status done = run(bdd, sql, {campaign, numbers.school, numbers.operation, marks.lastRow[index]}); !done) {
            return done;
        }
    }
    // Must stay the position of C_ELEVE in `kCampaignTables`: the DELETE names that table itself
    // but takes its rowid name and mark from this index. Another order would apply the mark of a
    // different table.
    constexpr std::size_t kPupils = 2;
    return run(
        bdd,
        QStringLiteral("DELETE FROM C_ELEVE WHERE %1 > ?1 AND (NOM IS NULL OR NOM = '')").arg(marks.rowId[kPupils]),
        {marks.lastRow[kPupils]});
}

// Operation numbers run across all campaigns, school numbers within one: if the largest NO_OPER is
// 11 and the campaign has no school yet, the result is operation 12 and school 1. The pupil count
// is taken before the nameless ones are removed, so it can exceed the rows finally kept.
Result<SchoolNumbers> numbersFor(store::Database& bdd, qint64 campaign) {
    SchoolNumbers numbers;
    Result<QVariant> operation =
        store::scalarValue(bdd, QStringLiteral("SELECT COALESCE(MAX(NO_OPER), 0) FROM OPERATION"));
    Result<QVariant> school = store::scalarValue(
        bdd, QStringLiteral("SELECT COALESCE(MAX(NO_ECOLE), 0) FROM C_ECOLE WHERE NO_CAMP = ?1"), {campaign});
    Result<QVariant> pupils = store::scalarValue(bdd, QStringLiteral("SELECT COUNT(*) FROM ELEVE"));
    // All three results are checked here, before any of them is dereferenced below.
    for (const auto* value : {&operation, &school, &pupils}) {
        if (!*value) {
            return value->status();
        }
    }
    numbers.operation = operation->toLongLong() + 1;
    numbers.school = school->toLongLong() + 1;
    numbers.pupils = pupils->toLongLong();
    return numbers;
}

}  // namespace

Result<bool> schoolPresent(store::Database& bdd, qint64 campaign, const QString& name) {
    Result<QVariant> found = store::scalarValue(
        bdd, QStringLiteral("SELECT 1 FROM C_ECOLE WHERE NO_CAMP = ?1 AND NOM_ECOLE = ?2 LIMIT 1"), {campaign, name});
    if (!found) {
        return found.status();
    }
    // The query selects the constant 1, so a null value can only mean that no row matched.
    return !found->isNull();
}

Result<SchoolNumbers> recordSchool(store::Database& bdd, qint64 campaign, const QDate& day, const QString& label) {
    if (Status checked = checkImportTables(bdd); !checked) {
        return checked;
    }
    store::Transaction transaction(bdd);
    if (!transaction.started()) {
        return transaction.started();
    }
    // Read inside the transaction, together with the rows that will use these numbers.
    Result<SchoolNumbers> numbers = numbersFor(bdd, campaign);
    if (!numbers) {
        return numbers;
    }
    Status done = run(bdd,
                      QStringLiteral("INSERT INTO OPERATION (NO_CAMP, NO_OPER, DATE, NB_ELEVE, LIBELLE) "
                                     "VALUES (?1, ?2, ?3, ?4, ?5)"),
                      {campaign, numbers->operation, day, numbers->pupils, label});
    // A failed insert is carried into `marks`, so the single test below covers both steps.
    Result<AppendMarks> marks = done ? markTables(bdd) : Result<AppendMarks>(done);
    if (!marks) {
        return marks.status();
    }
    done = appendImportTables(bdd);
    if (done) {
        done = renumber(bdd, *marks, campaign, *numbers);
    }
    if (done) {
        done = transaction.commit();
    }
    return done ? numbers : Result<SchoolNumbers>(done);
}

}  // namespace kestrane::import
