#pragma once

#include "platform/status.h"
#include "store/data_source.h"

#include <QString>

#include <functional>

namespace kestrane::import {

// What an empty commune or collège name becomes.
inline const QString kNotGiven = QStringLiteral("Non renseigné");

// The school's names once completed.
struct SchoolRow {
    QString name;                   // NOM_ECOLE as now stored
    QString typedName;              // the name the user typed; empty when none was asked
    bool collegeCompleted = false;  // NOM_COLL was empty
};

// Asks the user for a school name of at most `maxLength` characters.
using ProvideName = std::function<QString(int maxLength)>;

// Completes the first row of the import table ECOLE through its data source
// and saves it: an empty NOM_ECOLE gets the name `provideName` returns (with
// the field's width as its limit), double quotes in NOM_ECOLE become
// apostrophes, an empty NOM_COMM, NOM_COLL or NOM_COMC becomes
// "Non renseigné". Failure when the table is not open, has no row, or
// cannot be written.
Result<SchoolRow> completeSchoolRow(store::DataSource& ECOLE, const ProvideName& provideName);

}  // namespace kestrane::import
