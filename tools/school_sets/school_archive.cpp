#include "school_sets/school_archive.h"

#include "dbase/dbf_table.h"
#include "import/descriptor.h"
#include "school_sets/zip_writer.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <functional>

namespace kestrane::tools {

using dbase::DbfField;

const QStringList kSchoolTableFiles = {"ecole.dbf", "classe.dbf", "eleve.dbf", "item.dbf", "valitem.dbf"};

namespace {

const QStringList kTests = {"N", "D", "A"};

QList<DbfField> numbers(const QStringList& names, int width) {
    QList<DbfField> fields;
    for (const QString& name : names) {
        fields.append({name, 'N', width, 0});
    }
    return fields;
}

QList<DbfField> ecoleFields() {
    return {{"NO_CAMP", 'N', 4, 0}, {"NO_ECOLE", 'N', 4, 0}, {"NOM_ECOLE", 'C', 40, 0},
            {"NOM_COMM", 'C', 30, 0}, {"NOM_COLL", 'C', 40, 0}, {"NOM_COMC", 'C', 30, 0},
            {"ZEP", 'N', 1, 0}, {"BCD", 'N', 1, 0}, {"DATE_EXP", 'D', 8, 0}};
}

QList<DbfField> classeFields() {
    return QList<DbfField>{{"NO_CAMP", 'N', 4, 0}, {"NO_ECOLE", 'N', 4, 0}, {"NOCLASSE", 'N', 3, 0},
                           {"NIVEAU", 'C', 3, 0}, {"NOM_MAITRE", 'C', 30, 0}} +
           numbers({"STAGE", "TEMP_UTIL", "EXPER", "FORMAT"}, 1);
}

QList<DbfField> eleveFields() {
    QList<DbfField> fields = {{"NO_CAMP", 'N', 4, 0}, {"NOECOLE", 'N', 4, 0}, {"NOCLASSE", 'N', 3, 0},
                              {"NOELEVE", 'N', 4, 0}, {"NOM", 'C', 30, 0}, {"PRENOM", 'C', 20, 0},
                              {"SEXE", 'C', 1, 0}, {"DATE_NAIS", 'D', 8, 0}, {"CSP", 'N', 1, 0},
                              {"FRANCO", 'N', 1, 0}};
    for (const QString kind : {"EVAL", "VIT"}) {
        for (int trim = 1; trim <= 3; ++trim) {
            for (const QString& test : kTests) {
                fields.append({QStringLiteral("T%1_%2%3").arg(trim).arg(kind, test), 'N', 1, 0});
            }
        }
    }
    return fields;
}

QList<DbfField> itemFields() {
    return {{"NO_CAMP", 'N', 4, 0}, {"NOECOLE", 'N', 4, 0}, {"NOCLASSE", 'N', 3, 0},
            {"NOELEVE", 'N', 4, 0}, {"TRIM", 'N', 1, 0}, {"EPREUVE", 'C', 1, 0},
            {"NO_ITEM", 'N', 3, 0}, {"REPONSE", 'C', 1, 0}};
}

QList<DbfField> valitemFields() {
    return {{"NO_CAMP", 'N', 4, 0}, {"NOECOLE", 'N', 4, 0}, {"TRIM", 'N', 1, 0},
            {"EPREUVE", 'C', 1, 0}, {"NO_ITEM", 'N', 3, 0}, {"LIBELLE", 'C', 40, 0},
            {"VALEUR", 'N', 3, 0}};
}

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
            QVariantList values = {0, 1, c.noclasse, p.noeleve, p.nom, p.prenom, p.sexe, p.naissance,
                                   p.csp, p.franco};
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
        return row({0, 1, school.nom, school.comm, school.coll, school.comc, school.zep, school.bcd,
                    school.dateExp});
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
    return import::descriptorBytes({school.nom, school.coll, school.dateExp.toString("dd/MM/yyyy"),
                                    QStringLiteral("C:\\ECOLE\\EXPORT\\")});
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
