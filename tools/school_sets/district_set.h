#pragma once

#include "platform/status.h"

#include <QDate>
#include <QString>

namespace kestrane::tools {

// What a generated district campaign export set holds.
struct DistrictSetOptions {
    quint32 seed = 1;
    int pupils = 3000;  // exactly this many pupils (at least 1)
    int campaign = 1;   // the exporter's campaign number: NO_CAMP and the set's name
    QString district = QStringLiteral("NORD");
    QDate exported = QDate(2006, 3, 20);  // the export day; its school year fills ANNEE of krp.dbf
    int itemsPerTest = 3;
};

// Writes into `folder` (created when missing) one district's campaign export
// set as the exchange server publishes it: ecole, classe, eleve, item,
// valitem and krp .dbf and expcamp.txt.
Status writeDistrictSet(const QString& folder, const DistrictSetOptions& options);

}  // namespace kestrane::tools
