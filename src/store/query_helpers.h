#pragma once

#include "store/data_source.h"
#include "store/database.h"

#include <QString>
#include <QVariant>

namespace kestrane::store {

// The query helpers of the main window. Each works on the open database of a
// data source and hands the result, a read-only recordset on its first row,
// to that data source. None undoes what it did before a failure: a query
// created before a failing open stays stored (the caller's next sup_requete
// removes it), and the data source keeps its previous recordset. Failures
// (a stored name, an unknown query or parameter, SQL the engine refuses, a
// conversion error) are returned, never raised.

// Stores the query `vue` with the Jet SQL `REQUETE` and makes its result the
// recordset of `xdata`. Failure when a query or table already bears the name.
Status DonneRequete(DataSource& xdata, const QString& vue, const QString& REQUETE);

// As DonneRequete, with the parameter `param` set to `filtre` converted to a
// 16-bit signed integer first: numbers round to the nearest, halves to even
// (12.5 -> 12, 13.5 -> 14), a text is read as a number; a value outside
// -32768..32767 or a text that is no number fails.
Status DonneRequeteAvecParam(DataSource& xdata, const QString& vue, const QString& REQUETE, const QString& param,
                             const QVariant& filtre);

// As DonneRequeteAvecParam, then `param2` set to `filtre2` unchanged.
Status DonneRequeteAvecParam2(DataSource& xdata, const QString& vue, const QString& REQUETE, const QString& param,
                              const QVariant& filtre, const QString& param2, const QVariant& filtre2);

// The parameter values that DonneRequeteAvecParam (`param`) and
// DonneRequeteAvecParam2 (with `param2`, when not empty) give the compiled
// `query`, for running it elsewhere than through a data source: `filtre`
// converted as DonneRequeteAvecParam does, `filtre2` unchanged. Failure as
// theirs: a conversion error, a parameter that the query does not take.
Result<ParameterValues> helperParameterValues(const CompiledQuery& query, const QString& param, const QVariant& filtre,
                                              const QString& param2 = QString(), const QVariant& filtre2 = QVariant());

// Opens the stored query `vue` (it must exist) with `param` set to `filtre`
// (converted to the parameter's declared type by the engine) and makes its
// result the recordset of `xdata`.
Status DonneFiltre(DataSource& xdata, const QString& vue, const QString& param, const QVariant& filtre);

// As DonneFiltre with a second parameter.
Status DonneFiltre2(DataSource& xdata, const QString& vue, const QString& param, const QVariant& filtre,
                    const QString& param2, const QVariant& filtre2);

// Deletes the stored query whose name is exactly `xrqu` (same case) from the
// database of `xdata`; does nothing when there is none. Failure only when the
// data source has no open database or the deletion itself fails.
Status sup_requete(DataSource& xdata, const QString& xrqu);

// The first column of the first row of the SQLite statement `sql` run on
// `database` with `values` bound in order; a null QVariant when there is no
// row. For the counts and maxima the procedures read on their own connection.
Result<QVariant> scalarValue(Database& database, const QString& sql, const QVariantList& values = {});

}  // namespace kestrane::store
