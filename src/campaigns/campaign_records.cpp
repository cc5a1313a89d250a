/*
 * Holds the database work behind creating and deleting campaigns and deleting operations. To
 * create one, labelTaken tells whether the label is free, nextCampaignNumber gives the number and
 * addCampaign writes the row; addCampaign checks neither label nor number, so the caller has to.
 * Both deletions hand a list of stored queries to runDeletions, which runs them in one
 * transaction. Failures come back as a Status or a Result and are not shown here.
 */
#include "campaigns/campaign_records.h"

#include "store/export_set_layout.h"
#include "store/query_def.h"
#include "store/query_helpers.h"
#include "store/recordset.h"

#include <functional>

namespace kestrane::campaigns {

namespace {

// Runs the named stored queries in the given order, each with the same single parameter. The first
// failure returns before commit(), so the transaction ends uncommitted and the deletions already
// run do not stand.
Status runDeletions(store::Database& database, const QStringList& queries, const QString& parameter,
                    const QString& value) {
    store::Transaction transaction(database);
    if (!transaction.started()) {
        return transaction.started();
    }
    for (const QString& name : queries) {
        Result<store::QueryDef> query = database.queryDef(name);
        if (!query) {
            return query.status();
        }
        if (Status set = query->setParameter(parameter, value); !set) {
            return set;
        }
        if (Result<qint64> done = query->execute(); !done) {
            return done.status();
        }
    }
    return transaction.commit();
}

}  // namespace

Result<bool> labelTaken(store::Database& database, const QString& label, qint64 exceptNumber) {
    // The label is passed as a parameter and not pasted into the SQL, so quotes in it cannot alter
    // the query. With `exceptNumber` 0 the second condition excludes no campaign, as numbering
    // starts at 1.
    Result<store::CompiledQuery> query = database.compile(
        QStringLiteral("SELECT COUNT(*) AS N FROM CAMPAGNE WHERE LIBELLE = [X_LIB] AND NO_CAMP <> [X_NUM]"),
        {{QStringLiteral("X_LIB"), store::ParameterType::Text},
         {QStringLiteral("X_NUM"), store::ParameterType::Integer}});
    if (!query) {
        return query.status();
    }
    Result<std::unique_ptr<store::Recordset>> rows =
        database.openQuery(*query, {{QStringLiteral("X_LIB"), label}, {QStringLiteral("X_NUM"), exceptNumber}});
    if (!rows) {
        return rows.status();
    }
    // COUNT(*) gives exactly one row even when nothing matches, so N can be read without first
    // testing for a row.
    Result<QVariant> count = (*rows)->field(QStringLiteral("N"));
    if (!count) {
        return count.status();
    }
    return count->toLongLong() > 0;
}

Result<qint64> nextCampaignNumber(store::DataSource& CAMPAGNE, store::DataSource& RQU_LIBRE) {
    store::Recordset* campaigns = CAMPAGNE.recordset();
    if (!campaigns) {
        return Status::failure(QStringLiteral("La table CAMPAGNE n'est pas ouverte."));
    }
    Result<qint64> count = campaigns->recordCount();
    if (!count) {
        return count.status();
    }
    // Max over an empty table would be null, so the first number is given here without a query.
    if (*count == 0) {
        return qint64(1);
    }
    if (Status removed = store::sup_requete(RQU_LIBRE, QStringLiteral("RQU_LIBRE")); !removed) {
        return removed;
    }
    Status built =
        store::DonneRequete(RQU_LIBRE, QStringLiteral("RQU_LIBRE"),
                            QStringLiteral("SELECT DISTINCTROW Max(CAMPAGNE.NO_CAMP) AS Max_champ FROM CAMPAGNE;"));
    if (!built) {
        return built;
    }
    Result<QVariant> largest = RQU_LIBRE.recordset()->field(QStringLiteral("Max_champ"));
    if (!largest) {
        return largest.status();
    }
    // Gaps are not filled: with campaigns 1, 2 and 5 the result is 6. Once campaign 5 is deleted
    // it is 3, so the number of a deleted campaign can be given again.
    return largest->toLongLong() + 1;
}

Status addCampaign(store::DataSource& CAMPAGNE, qint64 number, const QDate& day, const QString& label) {
    store::Recordset* rows = CAMPAGNE.recordset();
    if (!rows) {
        return Status::failure(QStringLiteral("La table CAMPAGNE n'est pas ouverte."));
    }
    // Each step runs only once the previous one succeeded: a row whose label
    // could not be set is never written.
    const std::function<Status()> steps[] = {
        [&] { return rows->addNew(); },
        [&] { return rows->setField(QStringLiteral("NO_CAMP"), number); },
        [&] { return rows->setField(QStringLiteral("DATE"), day); },
        [&] { return rows->setField(QStringLiteral("LIBELLE"), label); },
        [&] { return rows->update(); },
    };
    for (const std::function<Status()>& step : steps) {
        if (Status done = step(); !done) {
            // Drops the pending row, so that CAMPAGNE is not left in the middle of an addition.
            rows->cancelUpdate();
            return done;
        }
    }
    // The row is already written here: a failure returned from this point on concerns the move,
    // not the addition.
    if (Result<bool> first = rows->moveFirst(); !first) {
        return first.status();
    }
    Result<bool> last = rows->moveLast();
    return last ? Status::success() : last.status();
}

Status deleteCampaignRows(store::Database& database, const QString& number) {
    // VIDE_<table> empties the campaign's rows of each school table.
    QStringList queries;
    // The query names are derived from the table names, for example VIDE_X for a table X, so a
    // table added to schoolTableNames() needs a stored query of that name or the whole deletion
    // fails.
    for (const QString& table : store::schoolTableNames()) {
        queries.append(QStringLiteral("VIDE_") + table);
    }
    // The school tables are emptied first, then VIDE_CAMP and VIDE_OPER run.
    return runDeletions(database, queries + QStringList{"VIDE_CAMP", "VIDE_OPER"}, QStringLiteral("NUM_CAMP"), number);
}

Status deleteOperationRows(store::Database& database, const QString& number) {
    return runDeletions(database,
                        {"SUPOPER_ECO", "SUPOPER_CLA", "SUPOPER_ELV", "SUPOPER_ITM", "SUPOPER_VIT", "SUPOPER_OPE"},
                        QStringLiteral("NUM_OPER"), number);
}

}  // namespace kestrane::campaigns
