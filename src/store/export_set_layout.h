#pragma once

#include "dbase/dbf_field.h"

#include <QList>
#include <QStringList>

namespace kestrane::store {

// The dBase columns of the school export set tables and of the trimester
// result tables, as the school program and older installations write them.
QList<dbase::DbfField> ecoleFields();
QList<dbase::DbfField> classeFields();
QList<dbase::DbfField> eleveFields();
QList<dbase::DbfField> itemFields();
QList<dbase::DbfField> valitemFields();

// KRP (district) and NATIONAL (with its three memo comments) result records:
// ANNEE, then per test and level the mean, four category shares, the share
// not taken and the speed share, then per level the weak-result counts.
QList<dbase::DbfField> resultRecordFields(bool national);

// The files of the import folder that an imported school or campaign set
// replaces: the five school tables and the further tables of the school program.
inline const QStringList kReplacedImportFiles = {"ecole.dbf",    "eleve.dbf",    "classe.dbf",
                                                 "item.dbf",     "valitem.dbf",  "force.dbf",
                                                 "parcours.dbf", "resultat.dbf", "question.dbf"};

// The seven files of a district's campaign export set as the exchange server
// publishes it and the exchange tree keeps it, in the order they are fetched.
inline const QStringList kDistrictSetFiles = {"ecole.dbf",   "classe.dbf", "eleve.dbf",  "item.dbf",
                                              "valitem.dbf", "krp.dbf",    "expcamp.txt"};

}  // namespace kestrane::store
