#pragma once

#include "platform/status.h"
#include "store/make_table_export.h"

#include <QString>

namespace kestrane::store {
class DataSource;
}  // namespace kestrane::store

namespace kestrane::analyses {

// The workbook of an Excel export of the flat sort, in the work folder's
// "exporte" folder: "export4.xls" for Excel 4.0, "export5.xls" for Excel 5.0.
QString flatSortWorkbookPath(const QString& rep_travail, store::MakeTableTarget::Format format);

// Writes the pupils of campaign `campaignNumber` whose class is at level
// `niveau_tri`, joined with their class and school columns, as the sheet
// "Tri_plat" of the workbook flatSortWorkbookPath names. The join is stored
// as the scratch query RQU_LIBRE of the data source's database, the campaign
// and the level bound as its parameters. The workbook of that exact name is
// replaced only once the new one is complete: a failure leaves it whole, and
// a name in other letter case ("EXPORT4.XLS") is never touched. Returns the
// rows written, or a failure that says why (no database, a level too large
// for the format, a missing folder, a file that cannot be written).
Result<qint64> exporte_tri_plat(store::DataSource& RQU_LIBRE, const QString& campaignNumber, const QString& niveau_tri,
                                store::MakeTableTarget::Format format, const QString& rep_travail);

}  // namespace kestrane::analyses
