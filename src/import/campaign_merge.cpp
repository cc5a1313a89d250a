#include "import/campaign_merge.h"

#include "campaigns/campaign_records.h"
#include "dbase/dbf_table.h"
#include "import/import_table_checks.h"
#include "platform/common_helpers.h"
#include "program/module_variables.h"
#include "store/append_query.h"
#include "store/data_sources.h"
#include "store/query_def.h"
#include "store/query_helpers.h"
#include "store/recordset.h"

#include <optional>

namespace kestrane::import {

namespace {

// Runs `sql` (SQLite, values bound in order) and returns the first column of
// its first row; a null value or no row gives 0.
Result<qint64> wholeNumber(store::Database& database, const QString& sql, const QVariantList& values = {}) {
    const Result<QVariant> value = store::scalarValue(database, sql, values);
    if (!value) {
        return value.status();
    }
    return value->toLongLong();
}

Status run(store::Database& database, const QString& sql, const QVariantList& values = {}) {
    Result<qint64> ran = wholeNumber(database, sql, values);
    return ran ? Status::success() : ran.status();
}

// True when a NO_CAMP cell holds a value other than 0 (a blank one holds none).
bool holdsOtherThanZero(const dbase::DbfCell& cell) {
    switch (cell.kind) {
    case dbase::DbfCell::Kind::Null:
        return false;
    case dbase::DbfCell::Kind::Real:
        return cell.real != 0;
    case dbase::DbfCell::Kind::Text:
    case dbase::DbfCell::Kind::MemoBlock:
        return cell.text != "0";
    default:
        return cell.integer != 0;
    }
}

// Gives NO_CAMP 0 in every record of the import table's dBase file where it
// holds another value, deleted records left alone. Written straight into the
// file, a cache's worth at a time: through SQL, each row would be copied
// aside and updated on its own.
Status clearCampaignNumbers(store::Database& database, const QString& importTable) {
    const QString path = database.attachedPath(importTable);
    if (path.isEmpty()) {
        return Status::failure(QStringLiteral("La table d'import %1 n'est pas ouverte.").arg(importTable));
    }
    Result<dbase::DbfTable> table = dbase::DbfTable::open(path, dbase::DbfTable::Access::ReadWrite);
    if (!table) {
        table = dbase::DbfTable::open(path, dbase::DbfTable::Access::ReadOnly);
    }
    if (!table) {
        return table.status();
    }
    const int field = table->fieldIndex(QStringLiteral("NO_CAMP"));
    if (field < 0) {
        return Status::failure(QStringLiteral("La table d'import %1 n'a pas de colonne NO_CAMP.").arg(importTable));
    }
    // A memo gets a block for each record; any other field takes the same
    // bytes everywhere, encoded once, when a first record needs them.
    const bool memo = table->fields()[field].type == 'M';
    std::optional<QByteArray> zero;
    table->setDeferredWrites(true);
    for (qint64 row = 0; row < table->recordCount(); ++row) {
        const Result<bool> deleted = table->isDeleted(row);
        if (!deleted) {
            return deleted.status();
        }
        if (*deleted) {
            continue;
        }
        dbase::DbfCell cell;
        if (Status read = table->readCell(row, field, &cell); !read) {
            return read;
        }
        if (!holdsOtherThanZero(cell)) {
            continue;
        }
        if (memo) {
            if (Status written = table->updateField(row, field, 0); !written) {
                return written;
            }
            continue;
        }
        if (!zero) {
            Result<QByteArray> encoded = table->encodeValue(field, 0);
            if (!encoded) {
                return encoded.status();
            }
            zero = *encoded;
        }
        if (Status written = table->writeField(row, field, *zero); !written) {
            return written;
        }
    }
    return table->flushWrites();
}

Status addOperation(store::Database& database, qint64 campaign, const CampaignMerge& merge, const QString& setName,
                    const QDate& today) {
    return run(
        database,
        QStringLiteral("INSERT INTO OPERATION (NO_CAMP, NO_OPER, DATE, NB_ELEVE, LIBELLE) VALUES (?1, ?2, ?3, ?4, ?5)"),
        {campaign, merge.operation, today, merge.pupils, mergeOperationLabel(setName)});
}

// Runs a stored append query of another form, then gives the appended rows,
// and those only, their numbers. Rows appended to a table without INTEGER
// PRIMARY KEY take rowids above every existing one, which is how they are
// told apart.
Status appendAndRenumber(store::Database& database, const store::CampaignTable& table, store::QueryDef& append,
                         qint64 campaign, const CampaignMerge& merge) {
    const QString target = QLatin1String(table.name);
    const Result<QString> rowId = database.rowIdName(target);
    if (!rowId) {
        return rowId.status();
    }
    Result<qint64> lastRow = wholeNumber(database, QStringLiteral("SELECT MAX(%1) FROM %2").arg(*rowId, target));
    if (!lastRow) {
        return lastRow.status();
    }
    if (Result<qint64> appended = append.execute(); !appended) {
        return appended.status();
    }
    const QString school = QLatin1String(table.schoolColumn);
    return run(database,
               QStringLiteral("UPDATE %1 SET NO_CAMP = ?1, %2 = %2 + ?2, NO_OPER = ?3 WHERE %3 > ?4")
                   .arg(target, school, *rowId),
               {campaign, merge.schoolOffset, merge.operation, *lastRow});
}

// Appends the import table to its campaign table with the stored append
// query. An append of all columns gives the rows their numbers as it writes
// them.
Status appendNumbered(store::Database& database, const store::CampaignTable& table, qint64 campaign,
                      const CampaignMerge& merge) {
    Result<store::QueryDef> append = database.queryDef(QStringLiteral("AJOUT_") + QLatin1String(table.importTable));
    if (!append) {
        return append.status();
    }
    const std::optional<store::AppendAll> all = store::parseAppendAll(append->sql());
    if (!all) {
        return appendAndRenumber(database, table, *append, campaign, merge);
    }
    const QList<store::AssignedColumn> numbers = {
        {QStringLiteral("NO_CAMP"), QString::number(campaign)},
        {QLatin1String(table.schoolColumn), QStringLiteral("(%1) + ") + QString::number(merge.schoolOffset)},
        {QStringLiteral("NO_OPER"), QString::number(merge.operation)},
    };
    const Result<qint64> appended = store::appendByColumnName(database, *all, numbers);
    return appended ? Status::success() : appended.status();
}

Result<CampaignMerge> numbersOf(store::Database& database, qint64 campaign) {
    Result<qint64> lastSchool =
        wholeNumber(database, QStringLiteral("SELECT MAX(NO_ECOLE) FROM C_ECOLE WHERE NO_CAMP = ?1"), {campaign});
    Result<qint64> lastOperation = wholeNumber(database, QStringLiteral("SELECT MAX(NO_OPER) FROM OPERATION"));
    Result<qint64> pupils = wholeNumber(database, QStringLiteral("SELECT COUNT(*) FROM ELEVE"));
    for (const Result<qint64>* read : {&lastSchool, &lastOperation, &pupils}) {
        if (!*read) {
            return read->status();
        }
    }
    return CampaignMerge{*lastOperation + 1, *lastSchool + 1, *pupils};
}

}  // namespace

QString mergeOperationLabel(const QString& setName) {
    return QStringLiteral("Campagne : ") + platform::sup_blancs(setName);
}

Result<CampaignMerge> mergeCampaignSet(store::Database& database, qint64 campaign, const QString& setName,
                                       const QDate& today, const QList<qint64>& replaced) {
    if (Status checked = checkImportTables(database); !checked) {
        return checked;
    }
    store::Transaction transaction(database);
    if (!transaction.started()) {
        return transaction.started();
    }
    for (const qint64 operation : replaced) {
        if (Status deleted = campaigns::deleteOperationRows(database, QString::number(operation)); !deleted) {
            return deleted;
        }
    }
    Result<CampaignMerge> merge = numbersOf(database, campaign);
    if (!merge) {
        return merge.status();
    }
    if (Status added = addOperation(database, campaign, *merge, setName, today); !added) {
        return added;
    }
    for (const store::CampaignTable& table : store::kCampaignTables) {
        if (Status cleared = clearCampaignNumbers(database, QLatin1String(table.importTable)); !cleared) {
            return cleared;
        }
    }
    for (const store::CampaignTable& table : store::kCampaignTables) {
        if (Status appended = appendNumbered(database, table, campaign, *merge); !appended) {
            return appended;
        }
    }
    if (Status committed = transaction.commit(); !committed) {
        return committed;
    }
    return merge;
}

Status fusionne_campagne(store::DataSources& sources, program::ModuleVariables& variables,
                         const QString& campaignNumber, const QString& setName, const QDate& today,
                         const QList<qint64>& replaced) {
    const Result<std::shared_ptr<store::Database>> database = sources.get(store::SourceId::CAMPAGNE).database();
    if (!database) {
        return database.status();
    }
    bool numbered = false;
    const qint64 campaign = platform::sup_blancs(campaignNumber).toLongLong(&numbered);
    if (!numbered) {
        return Status::failure(QStringLiteral("Aucune campagne n'est sélectionnée."));
    }
    Result<CampaignMerge> merged = mergeCampaignSet(**database, campaign, setName, today, replaced);
    const Status refreshed = sources.refreshCampaignTables();
    if (!merged) {
        return merged.status();
    }
    if (!refreshed) {
        return refreshed;
    }
    variables.campagne_modifiee = true;
    return Status::success();
}

}  // namespace kestrane::import
