#include "school_sets/school_archive.h"

#include "dbase/dbf_table.h"
#include "import/descriptor.h"
#include "school_sets/zip_writer.h"
#include "store/export_set_layout.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <functional>

namespace kestrane::tools {

using dbase::DbfField;
using store::classeFields;
using store::ecoleFields;
using store::eleveFields;
using store::itemFields;
using store::valitemFields;

const QStringList kSchoolTableFiles = {"ecole.dbf", "classe.dbf", "eleve.dbf", "item.dbf", "valitem.dbf"};

namespace {

const QStringList kTests = {"N", "D", "A"};

using RowSink = std::function<bool(const QVariantList&)>;

// Creates `folder`/`name` with `fields` and lets `rows` append its records.
bool writeTable(const QString& folder, const QString& name, const QList<DbfField>& fields,
                const std::function<bool(const RowSink&)>& rows, QString* error) {
    std::optional<dbase::DbfTable> table = dbase::DbfTable::create(QDir(folder).filePath(name), fields, error);
    return table && rows([&](const QVariantList& values) { return table->appendRecord(values, error); });
}

// Calls `visit` for each trimester, test and item number, with the running index.
template <typename Visit>
bool forEachItem(int itemsPerTest, Visit visit) {
    int index = 0;
    for (int trim = 1; trim <= 3; ++trim) {
        for (const QString& test : kTests) {
            for (int item = 1; item <= itemsPerTest; ++item) {
                if (!visit(trim, test, item, index++)) {
                    return false;
                }
            }
        }
    }
    return true;
}

bool writePupilRows(const School& school, const RowSink& eleve) {
    for (const SchoolClass& c : school.classes) {
        for (const Pupil& p : c.pupils) {
            QVariantList values = {0, 1, c.noclasse, p.noeleve, p.nom, p.prenom, p.sexe, p.naissance, p.csp, p.franco};
            for (const int value : p.evaluations) {
                values.append(value);
            }
            for (const int value : p.vitesses) {
                values.append(value);
            }
            if (!eleve(values)) {
                return false;
            }
        }
    }
    return true;
}

bool writeItemRows(const School& school, int itemsPerTest, const RowSink& item) {
    for (const SchoolClass& c : school.classes) {
        for (const Pupil& p : c.pupils) {
            const bool ok = forEachItem(itemsPerTest, [&](int trim, const QString& test, int no, int index) {
                return item({0, 1, c.noclasse, p.noeleve, trim, test, no, QString(QChar(p.reponses[index]))});
            });
            if (!ok) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

bool writeSchoolTables(const School& school, const QString& folder, int itemsPerTest, QString* error) {
    const auto ecole = [&](const RowSink& row) {
        return row({0, 1, school.nom, school.comm, school.coll, school.comc, school.zep, school.bcd, school.dateExp});
    };
    const auto classe = [&](const RowSink& row) {
        for (const SchoolClass& c : school.classes) {
            if (!row({0, 1, c.noclasse, c.niveau, c.maitre, c.stage, c.tempUtil, c.exper, c.format})) {
                return false;
            }
        }
        return true;
    };
    const auto eleve = [&](const RowSink& row) { return writePupilRows(school, row); };
    const auto item = [&](const RowSink& row) { return writeItemRows(school, itemsPerTest, row); };
    const auto valitem = [&](const RowSink& row) {
        return forEachItem(itemsPerTest, [&](int trim, const QString& test, int no, int index) {
            return row({0, 1, trim, test, no, QStringLiteral("Epreuve %1 item %2").arg(test).arg(no),
                        school.itemValues.value(index)});
        });
    };
    return writeTable(folder, kSchoolTableFiles[0], ecoleFields(), ecole, error) &&
           writeTable(folder, kSchoolTableFiles[1], classeFields(), classe, error) &&
           writeTable(folder, kSchoolTableFiles[2], eleveFields(), eleve, error) &&
           writeTable(folder, kSchoolTableFiles[3], itemFields(), item, error) &&
           writeTable(folder, kSchoolTableFiles[4], valitemFields(), valitem, error);
}

QByteArray schoolDescriptor(const School& school) {
    return import::descriptorBytes(
        {school.nom, school.coll, school.dateExp.toString("dd/MM/yyyy"), QStringLiteral("C:\\ECOLE\\EXPORT\\")});
}

QString writeSchoolArchive(const School& school, const QString& folder, const DistrictOptions& options,
                           QString* error) {
    QTemporaryDir staging;
    if (!staging.isValid() || !writeSchoolTables(school, staging.path(), options.itemsPerTest, error)) {
        return {};
    }
    const QString prefix = options.subfolder ? QStringLiteral("EXPORT/") : QString();
    ZipWriter zip;
    zip.addFile(prefix + "ECOLE.i" + school.code, schoolDescriptor(school));
    for (const QString& name : kSchoolTableFiles) {
        QFile table(staging.filePath(name));
        if (!table.open(QIODevice::ReadOnly)) {
            *error = table.fileName() + " : " + table.errorString();
            return {};
        }
        zip.addFile(prefix + name, table.readAll());
    }
    QSaveFile archive(QDir(folder).filePath("Ecole" + school.code + ".zip"));
    const QByteArray bytes = zip.finish();
    if (!archive.open(QIODevice::WriteOnly) || archive.write(bytes) != bytes.size() || !archive.commit()) {
        *error = archive.fileName() + " : " + archive.errorString();
        return {};
    }
    return archive.fileName();
}

QStringList writeDistrict(const QString& folder, const DistrictOptions& options, QString* error) {
    if (options.schools < 1 || options.schools > kMaxSchools) {
        *error = QStringLiteral("Le nombre d'écoles doit être compris entre 1 et %1").arg(kMaxSchools);
        return {};
    }
    if (!QDir().mkpath(folder)) {
        *error = folder + " ne peut pas être créé";
        return {};
    }
    QStringList archives;
    for (const School& school : generateDistrict(options)) {
        const QString path = writeSchoolArchive(school, folder, options, error);
        if (path.isEmpty()) {
            return {};
        }
        archives.append(path);
    }
    return archives;
}

}  // namespace kestrane::tools
