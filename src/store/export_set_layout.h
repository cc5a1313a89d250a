#pragma once

#include "dbase/dbf_field.h"

#include <QList>
#include <QStringList>

#include <array>

namespace kestrane::store {

// The dBase columns of the school export set tables and of the trimester
// result tables, as the school program and older installations write them.
QList<dbase::DbfField> ecoleFields();
QList<dbase::DbfField> classeFields();
QList<dbase::DbfField> eleveFields();
QList<dbase::DbfField> itemFields();
QList<dbase::DbfField> valitemFields();

// A table of a school export set: its name, which is also that of its import
// table and of the import table's data source, and its dBase columns.
struct SchoolTable {
    const char* name;
    QList<dbase::DbfField> (*fields)();
};

// The five tables of a school export set, in the set's order.
inline constexpr std::array<SchoolTable, 5> kSchoolTables = {{
    {"ECOLE", ecoleFields},
    {"CLASSE", classeFields},
    {"ELEVE", eleveFields},
    {"ITEM", itemFields},
    {"VALITEM", valitemFields},
}};

// The names of the five school tables, "ECOLE" … "VALITEM", in the set's order.
QStringList schoolTableNames();
// The files of the five school tables as the school program writes them: each
// name in lower case with ".dbf", in the set's order.
QStringList schoolTableFiles();

// KRP (district) and NATIONAL (with its three memo comments) result records:
// ANNEE, then per test and level the mean, four category shares, the share
// not taken and the speed share, then per level the weak-result counts.
QList<dbase::DbfField> resultRecordFields(bool national);

// The files of the import folder that an imported school or campaign set
// replaces: the five school tables and the further tables of the school program.
inline const QStringList kReplacedImportFiles =
    schoolTableFiles() + QStringList{"force.dbf", "parcours.dbf", "resultat.dbf", "question.dbf"};

// The seven files of a district's campaign export set as the exchange server
// publishes it and the exchange tree keeps it, in the order they are fetched.
inline const QStringList kDistrictSetFiles = schoolTableFiles() + QStringList{"krp.dbf", "expcamp.txt"};

}  // namespace kestrane::store
