/*
 * Builds the fixed set of data sources and opens or closes them in groups. The SourceId value is
 * the index into both the name list and sources_, so the enum's order is part of the logic here.
 * Opening first names and switches on the whole group, then refreshes its members one by one and
 * stops at the first failure. Closing switches off the whole group, then closes every member and
 * keeps only the first failure.
 */
#include "store/data_sources.h"

#include "store/delivered_database.h"

namespace kestrane::store {

namespace {

using enum SourceId;

// Holds only while EXCEL is the last enumerator: its value 21 gives 22 sources.
constexpr int kSourceCount = int(EXCEL) + 1;

const QList<SourceId> kImportSources = {ECOLE, CLASSE, ELEVE, ITEM, VALITEM, KRP, NATIONAL};
const QList<SourceId> kOpenOrder = {C_ECOLE,       C_CLASSE,     C_ELEVE,    C_ITEM,   C_VALITEM,
                                    VIEW_CAMP,     VIEW_RAPPORT, VIEW_OPER,  CAMPAGNE, COMPTE_ECOLE,
                                    COMPTE_CLASSE, RQU_LIBRE,    RQU_LIBRE2, OPERATION};

// The sources whose record source is the table of their name.
bool readsItsTable(SourceId id) { return id <= OPERATION; }

// With `presence_national` false, NATIONAL leaves the list and is therefore neither switched off
// nor closed.
QList<SourceId> withoutNational(QList<SourceId> ids, bool presence_national) {
    if (!presence_national) {
        ids.removeAll(NATIONAL);
    }
    return ids;
}

}  // namespace

QString DataSources::nameOf(SourceId id) {
    // Must follow the order of SourceId, since the value is the index: OPERATION is 13 and finds
    // the fourteenth name. An enumerator added without its name here would shift the names after
    // it or leave a null pointer at the end.
    static const std::array<const char*, kSourceCount> names = {
        "ECOLE",         "CLASSE",    "ELEVE",      "ITEM",      "VALITEM",      "KRP",
        "NATIONAL",      "C_ECOLE",   "C_CLASSE",   "C_ELEVE",   "C_ITEM",       "C_VALITEM",
        "CAMPAGNE",      "OPERATION", "VIEW_CAMP",  "VIEW_OPER", "VIEW_RAPPORT", "COMPTE_ECOLE",
        "COMPTE_CLASSE", "RQU_LIBRE", "RQU_LIBRE2", "EXCEL"};
    return QString::fromLatin1(names[std::size_t(id)]);
}

DataSources::DataSources() {
    for (int index = 0; index < kSourceCount; ++index) {
        const auto id = SourceId(index);
        const QString name = nameOf(id);
        if (id == EXCEL) {
            sources_.push_back(std::make_unique<DataSource>(name, QStringLiteral("Feuil1")));
        } else if (readsItsTable(id)) {
            // Reached for the values 0 to 13, ECOLE to OPERATION. A source placed after OPERATION
            // in the enum gets no record source, so its refresh opens the database only.
            sources_.push_back(std::make_unique<DataSource>(name, name));
        } else {
            sources_.push_back(std::make_unique<DataSource>(name));
        }
    }
}

DataSource& DataSources::get(SourceId id) { return *sources_[std::size_t(id)]; }

Status DataSources::open_bdd(const QString& workFolder, const std::function<Status()>& openImportTables) {
    bdd_ouverte_ = false;
    const QString path = workDatabasePath(workFolder);
    for (SourceId id : kOpenOrder) {
        get(id).setDatabaseName(path);
        get(id).setEnabled(true);
    }
    // A second loop, so that every source already has its path and is switched on before the first
    // one opens. On failure the sources opened so far stay open and bdd_ouverte_ stays false.
    for (SourceId id : kOpenOrder) {
        if (Status opened = get(id).refresh(engine_); !opened) {
            return opened;
        }
    }
    if (openImportTables) {
        if (Status imported = openImportTables(); !imported) {
            return imported;
        }
    }
    bdd_ouverte_ = true;
    return Status::success();
}

Status DataSources::refreshCampaignTables() {
    Status first = Status::success();
    const auto keepFirst = [&first](Status status) {
        if (first && !status) {
            first = std::move(status);
        }
    };
    for (const CampaignTable& table : kCampaignTables) {
        keepFirst(get(table.source).refresh(engine_));
    }
    keepFirst(get(OPERATION).refresh(engine_));
    // VIEW_OPER has no table of its own to reopen, so its recordset is run again in place, after
    // OPERATION has been read again. Without a recordset there is nothing to do.
    if (Recordset* operations = get(VIEW_OPER).recordset()) {
        const Result<bool> requeried = operations->requery();
        keepFirst(requeried ? Status::success() : requeried.status());
    }
    return first;
}

Status DataSources::switchOffAndClose(const QList<SourceId>& offOrder, const QList<SourceId>& closeOrder) {
    for (SourceId id : offOrder) {
        get(id).setEnabled(false);
    }
    Status first;
    for (SourceId id : closeOrder) {
        // close() drops the recordset and database even when it fails, so the loop goes on;
        // `first` is still a success until the first failure replaces it.
        if (Status closed = get(id).close(); !closed && first) {
            first = closed;
        }
    }
    return first;
}

Status DataSources::close_bdd(bool presence_national) {
    const QList<SourceId> off = {ECOLE,    CLASSE,    ELEVE,        ITEM,         VALITEM,       C_ECOLE,   C_CLASSE,
                                 C_ELEVE,  C_ITEM,    C_VALITEM,    COMPTE_ECOLE, COMPTE_CLASSE, OPERATION, KRP,
                                 NATIONAL, VIEW_CAMP, VIEW_RAPPORT, VIEW_OPER,    CAMPAGNE,      RQU_LIBRE, RQU_LIBRE2};
    // Not the same order as `off`: KRP and NATIONAL are closed last here. A source added to one
    // list belongs in the other too.
    const QList<SourceId> close = {ECOLE,      CLASSE,    ELEVE,        ITEM,      VALITEM,      C_ECOLE,
                                   C_CLASSE,   C_ELEVE,   C_ITEM,       C_VALITEM, COMPTE_ECOLE, COMPTE_CLASSE,
                                   OPERATION,  VIEW_CAMP, VIEW_RAPPORT, VIEW_OPER, CAMPAGNE,     RQU_LIBRE,
                                   RQU_LIBRE2, KRP,       NATIONAL};
    Status closed =
        switchOffAndClose(withoutNational(off, presence_national), withoutNational(close, presence_national));
    // Cleared whatever `closed` says, because the sources are closed even when an edit could not
    // be saved.
    bdd_ouverte_ = false;
    return closed;
}

void DataSources::close_dbf(bool presence_national) {
    const QList<SourceId> order = withoutNational(kImportSources, presence_national);
    // No control is bound to an import table: closing one has no edit to lose.
    static_cast<void>(switchOffAndClose(order, order));
}

}  // namespace kestrane::store
