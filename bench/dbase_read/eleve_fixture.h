#pragma once

#include "store/export_set_layout.h"

#include "dbase/dbf_field.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantList>

#include <vector>

namespace kestrane::dbase::bench {

using store::eleveFields;

// One generated pupil, as the in-memory source of SQLite's own insert.
struct EleveRow {
    int numbers[4];                               // NO_CAMP, NOECOLE, NOCLASSE, NOELEVE
    QByteArray nom, prenom, sexe, dateNaissance;  // UTF-8; the date as 'YYYY-MM-DD'
    int criteria[20];                             // CSP, FRANCO, then the nine results and the nine speed classes
};

// `count` pupils of a district-like spread (schools, classes, accented names).
std::vector<EleveRow> generateEleves(int count);

// The values of `row` in the field order of eleveFields().
QVariantList eleveValues(const EleveRow& row);

// Writes `rows` as an eleve.dbf at `path`; false on failure.
bool writeEleveDbf(const QString& path, const std::vector<EleveRow>& rows);

}  // namespace kestrane::dbase::bench
