/*
 * Runs a Jet query and writes its result as a new dBase table or an Excel sheet. Both routes
 * compile and bind the query through preparedQuery, then step through the statement and report
 * failures as a Status. The dBase route streams rows: it reads the first one early to settle the
 * field types, starts the table, appends row by row and finishes it. The Excel route gathers the
 * rows in memory and hands them over in a single call.
 */
#include "store/make_table_export.h"

#include "store/dbase_types.h"

#include "dbase/dbf_new_table.h"
#include "platform/nocase_files.h"
#include "spreadsheets/excel_workbook.h"

#include <QDir>
#include <QFile>

namespace kestrane::store {

namespace {

// A statement together with its position. When hasRow is true the statement already stands on a
// row that has not been written yet, so stepping it again before using that row would lose it.
struct Source {
    Statement statement;
    bool hasRow = false;
};

// The field of an attached dBase table that a result column reads, if any:
// an export of an import table keeps its exact types and widths.
std::optional<dbase::DbfField> attachedOrigin(Database& database, const Statement& statement, int column) {
    const QString table = statement.columnOriginTable(column);
    // A column without an origin table skips the lookup. An origin that is not an attached table
    // gives no field list, so the loop runs over an empty list and the caller falls back to
    // dbaseFieldFor.
    const std::optional<QList<dbase::DbfField>> fields =
        table.isEmpty() ? std::nullopt : database.attachedFields(table);
    for (const dbase::DbfField& field : fields.value_or(QList<dbase::DbfField>())) {
        if (field.name.compare(statement.columnOriginName(column), Qt::CaseInsensitive) == 0) {
            return field;
        }
    }
    return std::nullopt;
}

// The fields of the new table; NewDbfTable::start checks that dBase takes them.
QList<dbase::DbfField> fieldsOf(Database& database, Source& source) {
    QList<dbase::DbfField> fields;
    for (int i = 0; i < source.statement.columnCount(); ++i) {
        // "numero_eleve" becomes "NUMERO_ELE". This name also replaces the one an attached field
        // brings with it, so an alias in the query wins over the source table's column name.
        const QString name = source.statement.columnName(i).toUpper().left(10);
        // With an empty result the sample is a null QVariant, leaving dbaseFieldFor only the name
        // and the declared type to go by.
        const QVariant sample = source.hasRow ? source.statement.value(i) : QVariant();
        dbase::DbfField field = attachedOrigin(database, source.statement, i)
                                    .value_or(dbaseFieldFor(name, source.statement.columnDeclaredType(i), sample));
        field.name = name;
        fields << field;
    }
    return fields;
}

Status writeRows(Source& source, dbase::NewDbfTable& table) {
    Status status;
    QVariantList values;
    // The loop writes the current row before it steps, because exportDbase has already fetched the
    // first one. A false step means either the end of the rows or an error; status tells them
    // apart and is what the function returns.
    for (bool row = source.hasRow; row; row = source.statement.step(&status)) {
        values.clear();
        for (int i = 0; i < source.statement.columnCount(); ++i) {
            values << source.statement.value(i);
        }
        if (Status appended = table.append(values); !appended) {
            return appended;
        }
    }
    return status;
}

void removeTable(const QString& folder, const QString& name) {
    platform::removeNoCase(folder, name + QStringLiteral(".dbf"));
    platform::removeNoCase(folder, name + QStringLiteral(".dbt"));
}

Status checkTarget(const MakeTableTarget& target, const QString& fileName) {
    // The name becomes a file name inside the folder, so one that holds a separator or starts with
    // a dot is refused: "../X" and "A/B" both fail.
    if (target.name.isEmpty() || target.name.contains(u'/') || target.name.contains(u'\\') ||
        target.name.startsWith(u'.')) {
        return Status::failure(QStringLiteral("Nom de table invalide : %1").arg(target.name));
    }
    if (!QDir(target.location).exists()) {
        return Status::failure(QStringLiteral("Le dossier %1 est introuvable.").arg(target.location));
    }
    // The check ignores case: an existing "eleves.DBF" blocks an export named "ELEVES", even where
    // the file system would keep both.
    if (platform::existsNoCase(target.location, fileName)) {
        return Status::failure(QStringLiteral("La table %1 existe déjà dans %2.").arg(fileName, target.location));
    }
    return Status::success();
}

// The export's query, compiled and with its parameters bound.
Result<Statement> preparedQuery(Database& database, const QString& jetSql, const ParameterValues& values) {
    Result<CompiledQuery> compiled = database.compile(jetSql);
    if (!compiled) {
        return compiled.status();
    }
    return database.prepareBound(*compiled, values);
}

Result<qint64> exportDbase(Database& database, const QString& jetSql, const ParameterValues& values,
                           const MakeTableTarget& target) {
    const QString fileName = target.name + QStringLiteral(".dbf");
    // The target is checked before the query is compiled, so a bad name or folder costs no query
    // work.
    if (Status checked = checkTarget(target, fileName); !checked) {
        return checked;
    }
    Result<Statement> statement = preparedQuery(database, jetSql, values);
    if (!statement) {
        return statement.status();
    }
    Source source{std::move(*statement)};
    Status status;
    // This first step must come before fieldsOf, which reads the sample values from the current
    // row. An error here ends the export before a table is started.
    source.hasRow = source.statement.step(&status);
    if (!status) {
        return status;
    }
    const QList<dbase::DbfField> fields = fieldsOf(database, source);
    Result<dbase::NewDbfTable> table =
        dbase::NewDbfTable::start(platform::withTrailingSlash(target.location) + fileName, fields);
    if (!table) {
        return table.status();
    }
    if (Status rows = writeRows(source, *table); !rows) {
        return rows;
    }
    // The table gets its own name only once it is whole, so the early return after writeRows
    // leaves nothing under that name. A failed finish may already have put a file there, hence the
    // removal of both the .dbf and the .dbt.
    if (Status finished = table->finish(); !finished) {
        removeTable(target.location, target.name);
        return finished;
    }
    return table->recordCount();
}

// The name of a result column. SQLite renames the columns of a stored query
// that share a name ("NO_CAMP:1"); such a column gets back its own name.
QString plainColumnName(const Statement& statement, int column) {
    const QString name = statement.columnName(column);
    const QString origin = statement.columnOriginName(column);
    const qsizetype colon = name.lastIndexOf(u':');
    // The suffix goes only when the part before the last colon is the origin column and the rest
    // is a number. "NO_CAMP:1" read from NO_CAMP gives "NO_CAMP", while an alias "TOTAL:1" over
    // another column stays whole.
    if (colon > 0 && name.left(colon).compare(origin, Qt::CaseInsensitive) == 0) {
        bool number = false;
        name.mid(colon + 1).toInt(&number);
        if (number) {
            return name.left(colon);
        }
    }
    return name;
}

// The result's column names; a name that several columns share is qualified
// by the table it comes from (C_ELEVE.NO_CAMP).
QStringList excelColumnNames(const Statement& statement) {
    QStringList names;
    for (int i = 0; i < statement.columnCount(); ++i) {
        names << plainColumnName(statement, i);
    }
    // Qualifying needs a second pass, since a name is known to be shared only once all the plain
    // names are gathered. "NO_CAMP" and "NO_CAMP:1" both become "NO_CAMP" first, then each takes
    // its table as prefix. A shared name without an origin table stays as it is.
    QStringList qualified;
    for (int i = 0; i < names.size(); ++i) {
        const bool shared = names.count(names[i]) > 1;
        const QString table = statement.columnOriginTable(i);
        qualified << (shared && !table.isEmpty() ? table + u'.' + names[i] : names[i]);
    }
    return qualified;
}

Result<qint64> exportExcel(Database& database, const QString& jetSql, const ParameterValues& values,
                           const MakeTableTarget& target) {
    Result<Statement> statement = preparedQuery(database, jetSql, values);
    if (!statement) {
        return statement.status();
    }
    spreadsheets::ExcelTable table;
    table.columns = excelColumnNames(*statement);
    Status status;
    while (statement->step(&status)) {
        // The test comes before the append, so at most kExcelMaxRows rows are held in memory
        // however many the query gives.
        if (table.rows.size() >= spreadsheets::kExcelMaxRows) {
            break;  // already too many: spreadsheets::checkExcelLimits refuses the table
        }
        QVariantList row;
        for (int i = 0; i < statement->columnCount(); ++i) {
            row << statement->value(i);
        }
        table.rows << row;
    }
    // A failed step also ends the loop; without this test a partly read result would be written as
    // if complete.
    if (!status) {
        return status;
    }
    const spreadsheets::ExcelVersion version = target.format == MakeTableTarget::Format::Excel40
                                                   ? spreadsheets::ExcelVersion::Excel40
                                                   : spreadsheets::ExcelVersion::Excel50;
    if (Status written = spreadsheets::writeExcelWorkbook(target.location, version, target.name, table); !written) {
        return written;
    }
    // The row of column names is held apart in table.columns and is not counted.
    return static_cast<qint64>(table.rows.size());
}

}  // namespace

Result<qint64> exportMakeTable(Database& database, const QString& jetSql, const ParameterValues& values,
                               const MakeTableTarget& target) {
    switch (target.format) {
    case MakeTableTarget::Format::DBaseIV:
        return exportDbase(database, jetSql, values, target);
    case MakeTableTarget::Format::Excel40:
    case MakeTableTarget::Format::Excel50:
        return exportExcel(database, jetSql, values, target);
    }
    // Reached only by a value outside the enumerators. Leaving out a default case lets compilers
    // warn when a new format is not handled above.
    return Status::failure(QStringLiteral("Format d'export inconnu."));
}

}  // namespace kestrane::store
