#pragma once

#include "store/data_source.h"
#include "store/engine.h"
#include "store/export_set_layout.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace kestrane::store {

// The 22 data sources of the main window. Names and record sources:
//   ECOLE, CLASSE, ELEVE, ITEM, VALITEM, KRP, NATIONAL   the attached import tables
//   C_ECOLE, C_CLASSE, C_ELEVE, C_ITEM, C_VALITEM,
//   CAMPAGNE, OPERATION                                  the tables of the same name
//   VIEW_CAMP, VIEW_OPER, VIEW_RAPPORT, COMPTE_ECOLE,
//   COMPTE_CLASSE, RQU_LIBRE, RQU_LIBRE2                 database only; recordset set by code
//   EXCEL                                                "Feuil1", never opened
enum class SourceId {
    ECOLE,
    CLASSE,
    ELEVE,
    ITEM,
    VALITEM,
    KRP,
    NATIONAL,
    C_ECOLE,
    C_CLASSE,
    C_ELEVE,
    C_ITEM,
    C_VALITEM,
    CAMPAGNE,
    OPERATION,
    VIEW_CAMP,
    VIEW_OPER,
    VIEW_RAPPORT,
    COMPTE_ECOLE,
    COMPTE_CLASSE,
    RQU_LIBRE,
    RQU_LIBRE2,
    EXCEL,
};

// A campaign table that holds the schools' rows: its data source (named as
// the table), the table, the import table its rows come from and that table's
// data source, and its column holding the school number.
struct CampaignTable {
    SourceId source;
    const char* name;
    const char* importTable;
    SourceId importSource;
    const char* schoolColumn;
};

// The five campaign tables, one for each school table, in the order of the
// school export set.
inline constexpr std::array<CampaignTable, 5> kCampaignTables = {{
    {SourceId::C_ECOLE, "C_ECOLE", kSchoolTables[0].name, SourceId::ECOLE, "NO_ECOLE"},
    {SourceId::C_CLASSE, "C_CLASSE", kSchoolTables[1].name, SourceId::CLASSE, "NO_ECOLE"},
    {SourceId::C_ELEVE, "C_ELEVE", kSchoolTables[2].name, SourceId::ELEVE, "NOECOLE"},
    {SourceId::C_ITEM, "C_ITEM", kSchoolTables[3].name, SourceId::ITEM, "NOECOLE"},
    {SourceId::C_VALITEM, "C_VALITEM", kSchoolTables[4].name, SourceId::VALITEM, "NOECOLE"},
}};

// The main window's data sources, with the operations that open and close
// them as a whole.
class DataSources {
public:
    DataSources();

    DataSource& get(SourceId id);
    // The data source's name, as messages and its recordset name it.
    static QString nameOf(SourceId id);

    // The engine through which every data source opens its database.
    Engine& engine() { return engine_; }

    // True once open_bdd has finished; false while it runs and after close_bdd.
    bool bdd_ouverte() const { return bdd_ouverte_; }

    // Binds the 14 database-side data sources to `workFolder`/BDD.MDB (found
    // in any case), switches them on and opens them in the program's order,
    // then runs `openImportTables` (the attachment of the import tables and
    // the opening of their data sources, supplied by the import-table code),
    // and sets bdd_ouverte. The first failure ends it and is returned;
    // bdd_ouverte then stays false.
    Status open_bdd(const QString& workFolder, const std::function<Status()>& openImportTables);

    // After a change of a campaign's rows: reads the five campaign tables and
    // OPERATION again, then re-runs VIEW_OPER. Every one is tried; the first
    // failure is returned.
    Status refreshCampaignTables();

    // Switches off and closes every data source but EXCEL (NATIONAL only
    // while `presence_national`), saving bound edits first; clears bdd_ouverte.
    // Every data source is closed; the first edit that could not be saved is
    // returned.
    Status close_bdd(bool presence_national);

    // Switches off and closes the data sources of the import tables (NATIONAL
    // only while `presence_national`) so that their files can be replaced.
    void close_dbf(bool presence_national);

private:
    Status switchOffAndClose(const QList<SourceId>& offOrder, const QList<SourceId>& closeOrder);

    Engine engine_;
    std::vector<std::unique_ptr<DataSource>> sources_;
    bool bdd_ouverte_ = false;
};

}  // namespace kestrane::store
