#include "store/make_table_export.h"

#include "store/dbase_types.h"

#include "dbase/dbf_table.h"
#include "platform/nocase_files.h"

#include <QDir>
#include <QFile>

namespace kestrane::store {

namespace {

struct Source {
    Statement statement;
    bool hasRow = false;
};

// The field of an attached dBase table that a result column reads, if any:
// an export of an import table keeps its exact types and widths.
std::optional<dbase::DbfField> attachedOrigin(Database& database, const Statement& statement, int column) {
    const QString table = statement.columnOriginTable(column);
    const std::optional<QList<dbase::DbfField>> fields = table.isEmpty() ? std::nullopt : database.attachedFields(table);
    for (const dbase::DbfField& field : fields.value_or(QList<dbase::DbfField>())) {
        if (field.name.compare(statement.columnOriginName(column), Qt::CaseInsensitive) == 0) {
            return field;
        }
    }
    return std::nullopt;
}

Result<QList<dbase::DbfField>> fieldsOf(Database& database, Source& source) {
    QList<dbase::DbfField> fields;
    for (int i = 0; i < source.statement.columnCount(); ++i) {
        const QString name = source.statement.columnName(i).toUpper().left(10);
        const QVariant sample = source.hasRow ? source.statement.value(i) : QVariant();
        dbase::DbfField field = attachedOrigin(database, source.statement, i)
                                    .value_or(dbaseFieldFor(name, source.statement.columnDeclaredType(i), sample));
        field.name = name;
        fields << field;
    }
    QString error;
    if (!dbase::validateNewFields(fields, &error)) {
        return Status::failure(error);
    }
    return fields;
}

Status writeRows(Source& source, dbase::DbfTable& table, qint64& written) {
    Status status;
    for (bool row = source.hasRow; row; row = source.statement.step(&status)) {
        QVariantList values;
        for (int i = 0; i < source.statement.columnCount(); ++i) {
            values << source.statement.value(i);
        }
        QString error;
        if (!table.appendRecord(values, &error)) {
            return Status::failure(error);
        }
        ++written;
    }
    return status;
}

void removeTable(const QString& folder, const QString& name) {
    platform::removeNoCase(folder, name + QStringLiteral(".dbf"));
    platform::removeNoCase(folder, name + QStringLiteral(".dbt"));
}

Status checkTarget(const MakeTableTarget& target, const QString& fileName) {
    if (target.name.isEmpty() || target.name.contains(u'/') || target.name.contains(u'\\') || target.name.startsWith(u'.')) {
        return Status::failure(QStringLiteral("Nom de table invalide : %1").arg(target.name));
    }
    if (!QDir(target.location).exists()) {
        return Status::failure(QStringLiteral("Le dossier %1 est introuvable.").arg(target.location));
    }
    if (platform::existsNoCase(target.location, fileName)) {
        return Status::failure(QStringLiteral("La table %1 existe déjà dans %2.").arg(fileName, target.location));
    }
    return Status::success();
}

Result<qint64> exportDbase(Database& database, const QString& jetSql, const ParameterValues& values,
                           const MakeTableTarget& target) {
    const QString fileName = target.name + QStringLiteral(".dbf");
    if (Status checked = checkTarget(target, fileName); !checked) {
        return checked;
    }
    Result<CompiledQuery> compiled = database.compile(jetSql);
    if (!compiled) {
        return compiled.status();
    }
    Result<Statement> statement = database.prepareBound(*compiled, values);
    if (!statement) {
        return statement.status();
    }
    Source source{std::move(*statement)};
    Status status;
    source.hasRow = source.statement.step(&status);
    if (!status) {
        return status;
    }
    Result<QList<dbase::DbfField>> fields = fieldsOf(database, source);
    if (!fields) {
        return fields.status();
    }
    QString error;
    std::optional<dbase::DbfTable> table =
        dbase::DbfTable::create(platform::withTrailingSlash(target.location) + fileName, *fields, &error);
    if (!table) {
        removeTable(target.location, target.name);
        return Status::failure(error);
    }
    qint64 written = 0;
    if (Status rows = writeRows(source, *table, written); !rows) {
        table.reset();
        removeTable(target.location, target.name);
        return rows;
    }
    return written;
}

}  // namespace

Result<qint64> exportMakeTable(Database& database, const QString& jetSql, const ParameterValues& values,
                               const MakeTableTarget& target) {
    switch (target.format) {
    case MakeTableTarget::Format::DBaseIV:
        return exportDbase(database, jetSql, values, target);
    case MakeTableTarget::Format::Excel40:
        return Status::failure(QStringLiteral("L'export vers un classeur Excel 4.0 n'est pas encore disponible."));
    case MakeTableTarget::Format::Excel50:
        return Status::failure(QStringLiteral("L'export vers un classeur Excel 5.0 n'est pas encore disponible."));
    }
    return Status::failure(QStringLiteral("Format d'export inconnu."));
}

}  // namespace kestrane::store
