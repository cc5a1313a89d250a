#include "store/data_sources.h"

#include "store/delivered_database.h"

#include "platform/nocase_files.h"

namespace kestrane::store {

namespace {

const QStringList kImportSources = {"ECOLE", "CLASSE", "ELEVE", "ITEM", "VALITEM", "KRP", "NATIONAL"};
const QStringList kTableSources = kCampaignTableSources + QStringList{"CAMPAGNE", "OPERATION"};
const QStringList kCodeSources = {"VIEW_CAMP",     "VIEW_OPER", "VIEW_RAPPORT", "COMPTE_ECOLE",
                                  "COMPTE_CLASSE", "RQU_LIBRE", "RQU_LIBRE2"};
const QStringList kOpenOrder =
    kCampaignTableSources + QStringList{"VIEW_CAMP",     "VIEW_RAPPORT", "VIEW_OPER",  "CAMPAGNE", "COMPTE_ECOLE",
                                        "COMPTE_CLASSE", "RQU_LIBRE",    "RQU_LIBRE2", "OPERATION"};

QStringList withoutNational(QStringList names, bool presence_national) {
    if (!presence_national) {
        names.removeAll(QStringLiteral("NATIONAL"));
    }
    return names;
}

}  // namespace

DataSources::DataSources() {
    for (const QString& name : kImportSources + kTableSources) {
        sources_.push_back(std::make_unique<DataSource>(name, name));
    }
    for (const QString& name : kCodeSources) {
        sources_.push_back(std::make_unique<DataSource>(name));
    }
    sources_.push_back(std::make_unique<DataSource>(QStringLiteral("EXCEL"), QStringLiteral("Feuil1")));
}

DataSource& DataSources::get(const QString& name) {
    for (const auto& source : sources_) {
        if (source->name() == name) {
            return *source;
        }
    }
    Q_ASSERT_X(false, "DataSources::get", qPrintable(name));
    return *sources_.back();
}

Status DataSources::open_bdd(const QString& workFolder, const std::function<Status()>& openImportTables) {
    bdd_ouverte_ = false;
    const QString path = platform::withTrailingSlash(workFolder) + QLatin1String(kDatabaseFileName);
    for (const QString& name : kOpenOrder) {
        get(name).setDatabaseName(path);
        get(name).setEnabled(true);
    }
    for (const QString& name : kOpenOrder) {
        if (Status opened = get(name).refresh(engine_); !opened) {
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
    for (const QString& name : kCampaignTableSources + QStringList{"OPERATION"}) {
        keepFirst(get(name).refresh(engine_));
    }
    if (Recordset* operations = get(QStringLiteral("VIEW_OPER")).recordset()) {
        const Result<bool> requeried = operations->requery();
        keepFirst(requeried ? Status::success() : requeried.status());
    }
    return first;
}

void DataSources::switchOffAndClose(const QStringList& offOrder, const QStringList& closeOrder) {
    for (const QString& name : offOrder) {
        get(name).setEnabled(false);
    }
    for (const QString& name : closeOrder) {
        get(name).close();
    }
}

void DataSources::close_bdd(bool presence_national) {
    const QStringList off = {"ECOLE",     "CLASSE",    "ELEVE",     "ITEM",      "VALITEM",      "C_ECOLE",
                             "C_CLASSE",  "C_ELEVE",   "C_ITEM",    "C_VALITEM", "COMPTE_ECOLE", "COMPTE_CLASSE",
                             "OPERATION", "KRP",       "NATIONAL",  "VIEW_CAMP", "VIEW_RAPPORT", "VIEW_OPER",
                             "CAMPAGNE",  "RQU_LIBRE", "RQU_LIBRE2"};
    const QStringList close = {"ECOLE",      "CLASSE",    "ELEVE",        "ITEM",      "VALITEM",      "C_ECOLE",
                               "C_CLASSE",   "C_ELEVE",   "C_ITEM",       "C_VALITEM", "COMPTE_ECOLE", "COMPTE_CLASSE",
                               "OPERATION",  "VIEW_CAMP", "VIEW_RAPPORT", "VIEW_OPER", "CAMPAGNE",     "RQU_LIBRE",
                               "RQU_LIBRE2", "KRP",       "NATIONAL"};
    switchOffAndClose(withoutNational(off, presence_national), withoutNational(close, presence_national));
    bdd_ouverte_ = false;
}

void DataSources::close_dbf(bool presence_national) {
    const QStringList order =
        withoutNational({"ECOLE", "CLASSE", "ELEVE", "ITEM", "VALITEM", "KRP", "NATIONAL"}, presence_national);
    switchOffAndClose(order, order);
}

}  // namespace kestrane::store
