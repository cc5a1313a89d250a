#pragma once

#include "platform/status.h"
#include "store/data_source.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace kestrane::import {

// The tables of a campaign export set, in the order they are written: each
// is the campaign table "C_" + the name in upper case, written as name.dbf.
QStringList campaignSetTables();

// exporte_fichier: writes `folder`/`ftable`.dbf (`ftable` one of
// campaignSetTables()) with every column of the campaign table and its rows
// of the campaign `campaignNumber`, replacing a table of that name in any
// case. The selection is kept as the stored query RQU_LIBRE of the database
// of `RQU_LIBRE`, the campaign number a bound parameter; the folder is an
// argument, never SQL text.
Status exporte_fichier(store::DataSource& RQU_LIBRE, const QString& campaignNumber, const QString& ftable,
                       const QString& folder);

// What a campaign export writes, and where.
struct CampaignExport {
    QString folder;          // the chosen folder
    QString campaignNumber;  // the selected campaign's number and label
    QString label;
    QString district;     // the district name as typed
    QDate day;            // the day of the export
    QString rep_travail;  // the exporting work folder
};

// Writes the campaign export set (expcamp.txt, then the tables of
// campaignSetTables()) into a temporary folder inside `what.folder`, and only
// when every file is written moves them in, replacing the files of the same
// names in any case; other files of the folder are left alone. On failure the
// folder holds what it held before and the message says what went wrong.
Status exportCampaignSet(store::DataSource& RQU_LIBRE, const CampaignExport& what);

// prepare_export: writes the campaign export set that goes to the exchange
// server into `what.folder`, a folder made for this export alone: expcamp.txt
// (whose name field is `what.label`, the campaign's number for the server),
// the tables of campaignSetTables() and krp.dbf, a copy of the district's
// result record table at `krpPath`. Fails, saying why, at the first file
// that cannot be written, so that an incomplete set is never sent.
Status prepare_export(store::DataSource& RQU_LIBRE, const CampaignExport& what, const QString& krpPath);

}  // namespace kestrane::import
