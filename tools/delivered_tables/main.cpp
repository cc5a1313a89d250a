// Writes the dBase files delivered in a new work folder: the five school
// tables, empty, and krp.dbf with its three trimester rows (numbers 0, year
// blank). The program copies them into its import folder at its first start.
#include "dbase/dbf_table.h"
#include "store/export_set_layout.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

using namespace kestrane;

namespace {

bool writeTable(const QString& path, const QList<dbase::DbfField>& fields, int rows) {
    Result<dbase::DbfTable> table = dbase::DbfTable::create(path, fields);
    Status written = table.status();
    for (int row = 0; written && row < rows; ++row) {
        QVariantList values;
        for (const dbase::DbfField& field : fields) {
            values.append(field.name == u"ANNEE" ? QVariant() : QVariant(0));
        }
        written = table->appendRecord(values);
    }
    if (!written) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(written.message()));
    }
    return written.ok();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_delivered_tables FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const bool ok = writeTable(folder.filePath("ecole.dbf"), store::ecoleFields(), 0) &&
                    writeTable(folder.filePath("classe.dbf"), store::classeFields(), 0) &&
                    writeTable(folder.filePath("eleve.dbf"), store::eleveFields(), 0) &&
                    writeTable(folder.filePath("item.dbf"), store::itemFields(), 0) &&
                    writeTable(folder.filePath("valitem.dbf"), store::valitemFields(), 0) &&
                    writeTable(folder.filePath("krp.dbf"), store::resultRecordFields(false), 3);
    return ok ? 0 : 1;
}
