// Writes the dBase files delivered in a new work folder: the five school
// tables, empty, and krp.dbf with its three trimester rows (numbers 0, year
// blank), which the program copies into its import folder at its first start;
// beside them the templates that restore the import tables: a ".ref" copy of
// each, and NATIONAL.ref with its memo file NATIONAL.ret for the national
// result table, which is delivered as templates only so that no installation
// holds a national result before it downloads one.
#include "dbase/dbf_table.h"
#include "store/export_set_layout.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

using namespace kestrane;

namespace {

bool fail(const QString& path, const QString& why) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(why));
    return false;
}

bool writeTable(const QString& path, const QList<dbase::DbfField>& fields, int rows) {
    Result<dbase::DbfTable> table = dbase::DbfTable::create(path, fields);
    Status written = table.status();
    for (int row = 0; written && row < rows; ++row) {
        QVariantList values;
        for (const dbase::DbfField& field : fields) {
            const bool blank = field.name == u"ANNEE" || field.type == 'M';
            values.append(blank ? QVariant() : QVariant(0));
        }
        written = table->appendRecord(values);
    }
    return written || fail(path, written.message());
}

bool copyFile(const QString& source, const QString& target) {
    QFile::remove(target);
    return QFile::copy(source, target) || fail(target, QStringLiteral("cannot be copied from ") + source);
}

// The table `name`.dbf and its template `name`.ref.
bool writeTableAndTemplate(const QDir& folder, const QString& name, const QList<dbase::DbfField>& fields, int rows) {
    const QString table = folder.filePath(name + QStringLiteral(".dbf"));
    return writeTable(table, fields, rows) && copyFile(table, folder.filePath(name + QStringLiteral(".ref")));
}

// NATIONAL.ref and NATIONAL.ret, made as a table and its memo file in a
// folder of their own, since a national.dbf among the delivered files would
// be copied into the import folder.
bool writeNationalTemplates(const QDir& folder) {
    QTemporaryDir staging(folder.filePath(QStringLiteral(".national-XXXXXX")));
    if (!staging.isValid()) {
        return fail(staging.path(), staging.errorString());
    }
    const QString table = staging.filePath(QStringLiteral("NATIONAL.dbf"));
    return writeTable(table, store::resultRecordFields(true), 3) &&
           copyFile(table, folder.filePath(QStringLiteral("NATIONAL.ref"))) &&
           copyFile(staging.filePath(QStringLiteral("NATIONAL.dbt")), folder.filePath(QStringLiteral("NATIONAL.ret")));
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_delivered_tables FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    for (const store::SchoolTable& table : store::kSchoolTables) {
        if (!writeTableAndTemplate(folder, QString::fromLatin1(table.name).toLower(), table.fields(), 0)) {
            return 1;
        }
    }
    const bool ok = writeTableAndTemplate(folder, QStringLiteral("krp"), store::resultRecordFields(false), 3) &&
                    writeNationalTemplates(folder);
    return ok ? 0 : 1;
}
