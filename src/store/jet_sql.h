#pragma once

#include "platform/status.h"

#include <QString>
#include <QStringList>

namespace kestrane::store {

// The program writes its queries in the Jet dialect; SQLite runs them after
// one translation:
// - DISTINCTROW is dropped (SELECT, UPDATE and DELETE);
// - "DELETE t.*, t.F FROM t WHERE ..." becomes "DELETE FROM t WHERE ...";
// - "UPDATE t SET t.F = ..." loses the table prefix of each assigned column;
// - double-quoted texts become SQL string literals, "&" becomes "||";
// - an identifier that names a declared parameter becomes ":NAME";
// - a HAVING clause without aggregate (it tests grouping columns only) is
//   moved into WHERE, so rows are filtered before they are grouped;
// - a grouped query without ORDER BY gets "ORDER BY" its grouping expressions,
//   so groups come in ascending order as the program expects;
// - the trailing semicolons are removed.
// IIf, Count, Avg, Max, HAVING, bracketed names and parenthesised INNER JOINs
// are understood by SQLite as written. A make-table statement (SELECT ... INTO)
// is refused: exports go through exportMakeTable, never through SQL text.
//
// Returns the SQLite text, or a failure naming what could not be translated.
Result<QString> translateJetSql(const QString& jetSql, const QStringList& parameterNames);

// Names that the Jet text uses as tables or queries, or as column or table
// qualifiers: every identifier that does not follow a dot. The store matches
// them against its stored queries to find the ones a query reads.
QStringList referencedNames(const QString& jetSql);

}  // namespace kestrane::store
