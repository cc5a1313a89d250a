/*
 * Opens a work database, attaches dBASE files to it as temporary virtual tables, keeps the stored
 * queries and turns Jet SQL into statements that SQLite can run. A text passes through compileOne,
 * which places every stored query it reads, directly or through others, in a WITH clause and
 * gathers their parameters; prepareBound then prepares the result and binds the values by name.
 * StoredReads spares repeated lookups within a compilation or series, and compilations_ keeps
 * results between series. Recordsets and QueryDefs are given shared ownership of the Database,
 * which must therefore live in a shared_ptr, as open() makes it. Transaction wraps changes in
 * nestable savepoints.
 */
#include "store/database.h"

#include "store/append_query.h"
#include "store/jet_sql.h"
#include "store/query_def.h"
#include "store/query_planning.h"
#include "store/query_recordset.h"
#include "store/table_recordset.h"

#include "dbase/dbf_module.h"
#include "platform/nocase_files.h"
#include "store/latin1_collation.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

#include <sqlite3.h>

namespace kestrane::store {

namespace {

// Reading speed matters for the result queries over millions of pupils: the
// file is mapped up to SQLite's usual limit (0x7fff0000 bytes), which holds a
// national database with its indexes. Temporary storage stays with files:
// SQLite then sorts (GROUP BY) in one block of memory as large as the cache,
// spilling to a file beyond it, where in-memory temporary storage makes it
// allocate every row on its own, a third slower over a national campaign.
constexpr const char* kConnectionSettings =
    "PRAGMA cache_size = -65536; PRAGMA mmap_size = 2147418112; PRAGMA temp_store = FILE;";

}  // namespace

Result<std::shared_ptr<Database>> Database::open(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    if (!QFileInfo(path).isFile()) {
        return Status::failure(QStringLiteral("La base de données %1 est introuvable.").arg(path));
    }
    if (!isSqliteFile(path)) {
        return Status::failure(QStringLiteral("Le fichier %1 n'est pas une base de données de Kestrane "
                                              "(format inconnu, peut-être une ancienne base Access). "
                                              "Il n'a pas été modifié.")
                                   .arg(path));
    }
    Result<Connection> connection = Connection::open(path, false);
    if (!connection) {
        return connection.status();
    }
    std::shared_ptr<Database> database(new Database(path, std::move(*connection)));
    // The stored-query table is what tells a Kestrane database from any other SQLite file.
    // tableExists also answers false when its query cannot run, so damage is checked before the
    // file is called foreign.
    if (!database->tableExists(QString::fromLatin1(kStoredQueryTable))) {
        if (isDamagedSqliteFile(path)) {
            return Status::failure(QStringLiteral("La base de données %1 est endommagée : Kestrane ne peut pas la "
                                                  "lire. Elle n'a pas été modifiée.")
                                       .arg(path));
        }
        return Status::failure(QStringLiteral("Le fichier %1 est une base SQLite qui n'est pas celle de Kestrane. "
                                              "Il n'a pas été modifié.")
                                   .arg(path));
    }
    // Comes after the identity check, so that a file refused above gets neither the dbf module nor
    // the settings.
    if (Status registered = database->registerModules(); !registered) {
        return registered;
    }
    if (Status tuned = database->connection_.executeScript(QString::fromLatin1(kConnectionSettings)); !tuned) {
        return Status::failure(QStringLiteral("%1 : %2").arg(name, tuned.message()));
    }
    if (Status planned = prepareQueryPlanning(database->connection_); !planned) {
        return Status::failure(QStringLiteral("%1 : %2").arg(name, planned.message()));
    }
    return database;
}

Status Database::registerModules() {
    attachments_->setTextCollation(QString::fromLatin1(kLatin1Collation));
    return dbase::registerDbfModule(connection_.handle(), attachments_);
}

Status Database::attachDbaseTable(const QString& table, const QString& folder, const QString& fileName) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!plain.match(table).hasMatch()) {
        return Status::failure(QStringLiteral("Nom de table attachée invalide : %1").arg(table));
    }
    // An earlier attachment of the same name is dropped first, so a failure further down leaves
    // the table unattached rather than bound to its old file.
    if (Status detached = detachDbaseTable(table); !detached) {
        return detached;
    }
    const QString path = platform::findNoCase(folder, fileName);
    if (path.isEmpty()) {
        return Status::failure(QStringLiteral("Le fichier %1 est introuvable dans %2.").arg(fileName, folder));
    }
    // The CREATE statement carries no path: the binding from table name to file has to be in place
    // before it, and before the fields are read. Each failure below takes the binding back.
    attachments_->bind(table, path);
    if (Result<QList<dbase::DbfField>> fields = attachments_->attachedFields(table); !fields) {
        attachments_->unbind(table);
        return fields.status();
    }
    // Created in temp, so the table belongs to this connection alone, disappears with it and
    // leaves nothing in the database file.
    Status created =
        connection_.executeScript(QStringLiteral("CREATE VIRTUAL TABLE temp.%1 USING dbf").arg(quoteIdentifier(table)));
    if (!created) {
        attachments_->unbind(table);
    }
    return created;
}

Status Database::detachDbaseTable(const QString& table) {
    Result<Statement> find = connection_.prepare(
        QStringLiteral("SELECT name FROM sqlite_temp_master WHERE type = 'table' AND name = ?1 COLLATE BINARY"));
    if (!find) {
        return find.status();
    }
    if (Status bound = find->bind(1, table); !bound) {
        return bound;
    }
    // A table that is not attached counts as detached, which lets attachDbaseTable call this every
    // time.
    if (!find->step(nullptr)) {
        return Status::success();
    }
    // Replacing the statement finalizes the SELECT. SQLite refuses to drop a table while a query
    // on the connection is still being read.
    find = Statement();
    Status dropped = connection_.executeScript(QStringLiteral("DROP TABLE temp.%1").arg(quoteIdentifier(table)));
    if (dropped) {
        // Only after the drop succeeded: while the virtual table exists, its name must still lead
        // to its file.
        attachments_->unbind(table);
    }
    return dropped;
}

QString Database::attachedPath(const QString& table) const { return attachments_->pathOf(table); }

// Gives no value both for a table that is not attached and for one whose fields cannot be read; a
// caller cannot tell the two apart.
std::optional<QList<dbase::DbfField>> Database::attachedFields(const QString& table) const {
    if (attachments_->pathOf(table).isEmpty()) {
        return std::nullopt;
    }
    Result<QList<dbase::DbfField>> fields = attachments_->attachedFields(table);
    if (!fields) {
        return std::nullopt;
    }
    return *fields;
}

bool Database::tableExists(const QString& name) const {
    // The temp schema is searched as well, because attached dBASE tables are listed only there.
    // Case is ignored, as SQLite does for table names.
    Result<Statement> query = connection_.prepare(QStringLiteral(
        "SELECT 1 FROM sqlite_master WHERE type IN ('table', 'view') AND name = ?1 COLLATE NOCASE "
        "UNION ALL SELECT 1 FROM sqlite_temp_master WHERE type IN ('table', 'view') AND name = ?1 COLLATE NOCASE"));
    if (!query || !query->bind(1, name)) {
        return false;
    }
    return query->step(nullptr);
}

QList<QPair<QString, QString>> Database::tableColumns(const QString& table) const {
    QList<QPair<QString, QString>> columns;
    // table_xinfo also lists hidden and generated columns, which table_info leaves out; rowIdName
    // needs them, since a column of any kind can take a rowid name. The list is empty when the
    // table is unknown or the query fails.
    Result<Statement> query = connection_.prepare(QStringLiteral("SELECT name, type FROM pragma_table_xinfo(?1)"));
    if (!query || !query->bind(1, table)) {
        return columns;
    }
    while (query->step(nullptr)) {
        columns.append({query->value(0).toString(), query->value(1).toString()});
    }
    return columns;
}

Result<QString> Database::rowIdName(const QString& table) const {
    QStringList columns;
    for (const auto& column : tableColumns(table)) {
        columns << column.first.toLower();
    }
    // SQLite knows the row number by three names, and a real column of the same name hides that
    // one. A table with a column ROWID, for instance, is lowered to "rowid" and gets "oid"
    // instead.
    for (const char* name : {"rowid", "oid", "_rowid_"}) {
        if (!columns.contains(QLatin1String(name))) {
            return QString::fromLatin1(name);
        }
    }
    return Status::failure(QStringLiteral("La table %1 a des colonnes nommées rowid, oid et _rowid_ : Kestrane ne peut "
                                          "plus y distinguer ses lignes.")
                               .arg(table));
}

QStringList Database::queryDefNames() const {
    QStringList names;
    Result<Statement> query =
        connection_.prepare(QStringLiteral("SELECT NAME FROM %1 ORDER BY rowid").arg(QLatin1String(kStoredQueryTable)));
    while (query && query->step(nullptr)) {
        names << query->value(0).toString();
    }
    return names;
}

std::optional<Database::StoredQuery> Database::findStored(const QString& name) const {
    // No COLLATE is given, so the collation declared for the NAME column decides whether case
    // matters, unlike deleteQueryDef, which compares exactly.
    Result<Statement> query = connection_.prepare(
        QStringLiteral("SELECT NAME, SQL, PARAMETERS FROM %1 WHERE NAME = ?1").arg(QLatin1String(kStoredQueryTable)));
    if (!query || !query->bind(1, name) || !query->step(nullptr)) {
        return std::nullopt;
    }
    return StoredQuery{query->value(0).toString(), query->value(1).toString(), query->value(2).toString()};
}

Result<QueryDef> Database::createQueryDef(const QString& name, const QString& jetSql,
                                          const QString& parameterDeclarations) {
    if (name.trimmed().isEmpty()) {
        return Status::failure(QStringLiteral("Une requête doit avoir un nom."));
    }
    // Tables and views are checked too: in compiled SQL a stored query becomes a WITH entry, which
    // would hide a table of the same name.
    if (findStored(name) || tableExists(name)) {
        return Status::failure(QStringLiteral("L'objet « %1 » existe déjà.").arg(name));
    }
    Result<QList<QueryParameter>> declared = parseParameterDeclarations(parameterDeclarations);
    if (!declared) {
        return declared.status();
    }
    Result<Statement> insert =
        connection_.prepare(QStringLiteral("INSERT INTO %1 (NAME, SQL, PARAMETERS) VALUES (?1, ?2, ?3)")
                                .arg(QLatin1String(kStoredQueryTable)));
    if (!insert) {
        return insert.status();
    }
    // Stores the declarations as formatted from the parsed list, not as typed. isLatestQueryDef
    // relies on this form when it compares.
    if (Status bound = insert->bindAll({name, jetSql, formatParameterDeclarations(*declared)}); !bound) {
        return bound;
    }
    if (Status ran = insert->run(); !ran) {
        return ran;
    }
    return QueryDef(shared_from_this(), name, jetSql, *declared);
}

Result<QueryDef> Database::queryDef(const QString& name) {
    const std::optional<StoredQuery> stored = findStored(name);
    if (!stored) {
        return Status::failure(QStringLiteral("Élément non trouvé dans cette collection : %1").arg(name));
    }
    Result<QList<QueryParameter>> declared = parseParameterDeclarations(stored->declarations);
    if (!declared) {
        return declared.status();
    }
    // Takes the name as it is stored, which may differ in case from the one asked for if the
    // column's collation allows it.
    return QueryDef(shared_from_this(), stored->name, stored->sql, *declared);
}

Status Database::deleteQueryDef(const QString& name) {
    Result<Statement> remove = connection_.prepare(
        QStringLiteral("DELETE FROM %1 WHERE NAME = ?1 COLLATE BINARY").arg(QLatin1String(kStoredQueryTable)));
    if (!remove) {
        return remove.status();
    }
    if (Status bound = remove->bind(1, name); !bound) {
        return bound;
    }
    if (Status ran = remove->run(); !ran) {
        return ran;
    }
    // A DELETE that matches no row still succeeds in SQLite, so only the change count reveals an
    // unknown name.
    if (sqlite3_changes(connection_.handle()) == 0) {
        return Status::failure(QStringLiteral("Élément non trouvé dans cette collection : %1").arg(name));
    }
    return Status::success();
}

Result<bool> Database::isLatestQueryDef(const QString& name, const QString& jetSql) const {
    Result<Statement> latest =
        connection_.prepare(QStringLiteral("SELECT NAME, SQL, PARAMETERS FROM %1 ORDER BY rowid DESC LIMIT 1")
                                .arg(QLatin1String(kStoredQueryTable)));
    if (!latest) {
        return latest.status();
    }
    Status status;
    // No row can mean an empty table or a failed step: only the status separates the answer false
    // from an error.
    if (!latest->step(&status)) {
        if (!status) {
            return status;
        }
        return false;
    }
    // True only if the newest row has exactly this name and text, declares no parameters, and no
    // table or view bears the name.
    return latest->value(0).toString() == name && latest->value(1).toString() == jetSql &&
           latest->value(2).toString() == formatParameterDeclarations({}) && !tableExists(name);
}

// The stored queries read by one or more compilations, each looked up and
// translated once: the texts of a series name the same views again and again.
struct Database::StoredReads {
    QHash<QString, std::optional<StoredQuery>> found;  // by the name as written
    QHash<QString, Result<QString>> translated;        // by name and parameter names
    QStringList asked;                                 // the names looked up, in order

    const std::optional<StoredQuery>& find(const Database& database, const QString& name) {
        auto known = found.constFind(name);
        if (known == found.constEnd()) {
            // A name that finds nothing is remembered as well, so ordinary tables named in many
            // texts are looked up once.
            known = found.insert(name, database.findStored(name));
        }
        // Noted even when the answer was already known. Otherwise the second text of a series
        // would be kept without the names it depends on.
        if (!asked.contains(name)) {
            asked << name;
        }
        return *known;
    }

    // True when every name still finds what it found for `compilation`.
    bool unchanged(const Database& database, const Compilation& compilation) {
        // Compares whole entries, including names that found nothing: a stored query created since
        // under such a name makes the kept compilation stale.
        return std::all_of(compilation.lookedUp.begin(), compilation.lookedUp.end(),
                           [&](const auto& lookedUp) { return find(database, lookedUp.first) == lookedUp.second; });
    }

    const Result<QString>& translate(const StoredQuery& stored, const QStringList& parameterNames) {
        // The parameter names belong to the key because the translation is made against them; the
        // same stored text can be translated differently in another query.
        const QString key = stored.name + u'\n' + parameterNames.join(u'\n');
        auto known = translated.constFind(key);
        if (known == translated.constEnd()) {
            known = translated.insert(key, translateJetSql(stored.sql, parameterNames));
        }
        return *known;
    }
};

// Adds the stored query `name` to `ctes` after the ones it reads. Going depth first gives the
// order: if A reads B and B reads C, the entries are C, B, A. `done` stops a query shared by two
// readers from being added twice, and `visiting` holds the path down to here. The name must be
// known to exist, as both callers check.
Status Database::expand(const QString& name, QStringList& visiting, QStringList& done, QStringList& ctes,
                        QList<QueryParameter>& parameters, StoredReads& reads) {
    if (done.contains(name, Qt::CaseInsensitive)) {
        return Status::success();
    }
    // `visiting` starts with the name of the query being compiled, so a stored query that leads
    // back to it is reported here too, instead of recursing without end.
    if (visiting.contains(name, Qt::CaseInsensitive)) {
        return Status::failure(QStringLiteral("Référence circulaire dans la requête %1.").arg(name));
    }
    // A copy, not a reference: the recursion below inserts into the same hash, which may move its
    // entries.
    const StoredQuery stored = *reads.find(*this, name);
    Result<QList<QueryParameter>> declared = parseParameterDeclarations(stored.declarations);
    if (!declared) {
        return declared.status();
    }
    for (const QueryParameter& parameter : *declared) {
        parameters.append(parameter);
    }
    visiting << name;
    for (const QString& reference : referencedNames(stored.sql)) {
        // A reference that finds no stored query is left as it is, for SQLite to resolve as a
        // table or view. A query's mention of its own name is not followed.
        if (reference.compare(stored.name, Qt::CaseInsensitive) != 0 && reads.find(*this, reference)) {
            if (Status inner = expand(reference, visiting, done, ctes, parameters, reads); !inner) {
                return inner;
            }
        }
    }
    visiting.removeLast();
    QStringList names;
    // All parameters gathered so far count, those of the caller and of the enclosing queries
    // included, so that an inner query can use a name declared further out.
    for (const QueryParameter& parameter : parameters) {
        names << parameter.name;
    }
    const Result<QString>& body = reads.translate(stored, names);
    if (!body) {
        return body.status();
    }
    ctes << quoteIdentifier(stored.name) + QStringLiteral(" AS (") + *body + u')';
    done << name;
    return Status::success();
}

Result<CompiledQuery> Database::compile(const QString& jetSql, const QList<QueryParameter>& declared,
                                        const QString& selfName) {
    StoredReads reads;
    return compileOne(jetSql, declared, selfName, reads);
}

// Compiles a series with one set of lookups. The key joins the query's own name, the declarations
// and the text, so a kept result serves only the same three, and only while the stored queries it
// looked up are unchanged.
Result<QList<CompiledQuery>> Database::compileAll(const QStringList& jetSqls, const QList<QueryParameter>& declared,
                                                  const QString& selfName) {
    // Enough for the result queries of every trimester and a few series more.
    constexpr qsizetype kCompilationsKept = 512;
    StoredReads reads;
    QList<CompiledQuery> compiled;
    const QString prefix = selfName + u'\n' + formatParameterDeclarations(declared) + u'\n';
    for (const QString& jetSql : jetSqls) {
        const QString key = prefix + jetSql;
        const auto kept = compilations_.constFind(key);
        if (kept != compilations_.constEnd() && reads.unchanged(*this, *kept)) {
            compiled << kept->compiled;
            continue;
        }
        // Starts the list of dependencies afresh for this text; the check above and earlier texts
        // have added names to it.
        reads.asked.clear();
        Result<CompiledQuery> one = compileOne(jetSql, declared, selfName, reads);
        if (!one) {
            return one.status();
        }
        Compilation compilation{*one, {}};
        for (const QString& name : std::as_const(reads.asked)) {
            compilation.lookedUp.append({name, reads.found.value(name)});
        }
        // Emptied as a whole rather than entry by entry: with 512 kept, the next new text clears
        // them and is then the only one.
        if (compilations_.size() >= kCompilationsKept) {
            compilations_.clear();
        }
        compilations_.insert(key, compilation);
        compiled << *one;
    }
    return compiled;
}

Result<CompiledQuery> Database::compileOne(const QString& jetSql, const QList<QueryParameter>& declared,
                                           const QString& selfName, StoredReads& reads) {
    QList<QueryParameter> parameters = declared;
    QStringList visiting{selfName};
    QStringList done;
    QStringList ctes;
    for (const QString& reference : referencedNames(jetSql)) {
        if (reference.compare(selfName, Qt::CaseInsensitive) != 0 && reads.find(*this, reference)) {
            if (Status expanded = expand(reference, visiting, done, ctes, parameters, reads); !expanded) {
                return expanded;
            }
        }
    }
    QList<QueryParameter> unique;
    QStringList names;
    for (const QueryParameter& parameter : parameters) {
        // The first declaration of a name wins, whatever its case. The caller's come first in the
        // list, so if the caller and a stored query declare the same parameter, the value is
        // converted to the caller's type.
        if (!names.contains(parameter.name, Qt::CaseInsensitive)) {
            names << parameter.name;
            unique << parameter;
        }
    }
    Result<QString> main = translateJetSql(jetSql, names);
    if (!main) {
        return main.status();
    }
    const QString sql =
        ctes.isEmpty() ? *main : QStringLiteral("WITH ") + ctes.join(QStringLiteral(", ")) + u' ' + *main;
    return CompiledQuery{sql, unique};
}

Result<Statement> Database::prepareBound(const CompiledQuery& query, const ParameterValues& values) {
    // The qualification is needed: a plain prepareBound would find this two-argument member and
    // hide the free function.
    return store::prepareBound(connection_, query, values);
}

// Gives a separate read-only connection with the same cache and mapping settings. It does not see
// the attached dBASE tables, which live in the temp schema of the connection that made them.
Result<Connection> Database::openReader(const QString& path) {
    Result<Connection> connection = Connection::openReadOnly(path);
    if (!connection) {
        return connection;
    }
    if (Status tuned = connection->executeScript(QString::fromLatin1(kConnectionSettings)); !tuned) {
        return Status::failure(QStringLiteral("%1 : %2").arg(QFileInfo(path).fileName(), tuned.message()));
    }
    return connection;
}

Result<Statement> prepareBound(const Connection& connection, const CompiledQuery& query,
                               const ParameterValues& values) {
    Result<Statement> statement = connection.prepare(query.sql);
    if (!statement) {
        return statement.status();
    }
    if (Status bound = bindParameters(*statement, query, values); !bound) {
        return bound;
    }
    return statement;
}

Status bindParameters(Statement& statement, const CompiledQuery& query, const ParameterValues& values) {
    // SQLite numbers parameters from 1 and returns each name with its prefix character, which
    // mid(1) removes. Walking the statement's parameters rather than `values` means that a surplus
    // value is ignored, while a named parameter lacking a declaration or a value is an error.
    for (int index = 1; index <= statement.parameterCount(); ++index) {
        const QString name = statement.parameterName(index).mid(1);
        if (name.isEmpty()) {
            continue;  // a "?" of the caller's own, bound by the caller
        }
        auto declared = std::find_if(query.parameters.begin(), query.parameters.end(), [&](const QueryParameter& p) {
            return p.name.compare(name, Qt::CaseInsensitive) == 0;
        });
        auto given = std::find_if(values.begin(), values.end(),
                                  [&](const auto& v) { return v.first.compare(name, Qt::CaseInsensitive) == 0; });
        if (declared == query.parameters.end() || given == values.end()) {
            return Status::failure(QStringLiteral("Trop peu de paramètres : %1 n'a pas de valeur.").arg(name));
        }
        Result<QVariant> converted = toParameterType(given->second, declared->type);
        if (!converted) {
            return converted.status();
        }
        if (Status bound = statement.bind(index, *converted); !bound) {
            return bound;
        }
    }
    return Status::success();
}

Result<qint64> Database::execute(const QString& jetSql, const ParameterValues& values) {
    // An append of this form is handed over before compilation and matched by column name;
    // `values` plays no part in it.
    if (const std::optional<AppendAll> append = parseAppendAll(jetSql)) {
        return appendByColumnName(*this, *append);
    }
    Result<CompiledQuery> compiled = compile(jetSql);
    if (!compiled) {
        return compiled.status();
    }
    Result<Statement> statement = prepareBound(*compiled, values);
    if (!statement) {
        return statement.status();
    }
    if (Status ran = statement->run(); !ran) {
        return ran;
    }
    // SQLite's count for the latest INSERT, UPDATE or DELETE; rows changed by triggers are not
    // included.
    return static_cast<qint64>(sqlite3_changes64(connection_.handle()));
}

Result<std::unique_ptr<Recordset>> Database::openTable(const QString& table) {
    return TableRecordset::open(shared_from_this(), table);
}

Result<std::unique_ptr<Recordset>> Database::openQuery(const CompiledQuery& query, const ParameterValues& values,
                                                       const QList<QVariantList>* resultRows) {
    return QueryRecordset::open(shared_from_this(), query, values, resultRows);
}

Transaction::Transaction(Database& database) : database_(database) {
    // The counter gives each savepoint its own name, kestrane_1 then kestrane_2, so nested
    // transactions stay distinct. An inner one must end before its outer one, because releasing or
    // rolling back the outer savepoint also ends those inside it. The Database must outlive this
    // object, which holds only a reference.
    savepoint_ = QStringLiteral("kestrane_%1").arg(++database_.savepoints_);
    started_ = database_.connection_.executeScript(QStringLiteral("SAVEPOINT ") + savepoint_);
    open_ = started_.ok();
}

Transaction::~Transaction() {
    // ROLLBACK TO undoes the changes but leaves the savepoint open, hence the RELEASE after it.
    // Without that, the transaction SQLite began for an outermost savepoint would go on.
    if (open_) {
        // A destructor cannot report; the rollback fails only on a broken
        // connection, whose closing rolls back whatever it still holds.
        static_cast<void>(database_.connection_.executeScript(QStringLiteral("ROLLBACK TO ") + savepoint_ +
                                                              QStringLiteral("; RELEASE ") + savepoint_));
    }
}

Status Transaction::commit() {
    if (!open_) {
        // Tells a transaction that never started, whose original failure is returned, from one
        // already committed.
        return started_.ok() ? Status::failure(QStringLiteral("Transaction déjà terminée.")) : started_;
    }
    // For a nested transaction this only merges the changes into the outer one, which can still
    // undo them; releasing the outermost savepoint commits. If the release fails, open_ stays true
    // and the destructor rolls back.
    Status released = database_.connection_.executeScript(QStringLiteral("RELEASE ") + savepoint_);
    if (released) {
        open_ = false;
    }
    return released;
}

}  // namespace kestrane::store
