/*
 * Turns generated schools into dBase tables and packs single schools into zip archives.
 * writeSetTables is the core: for each table it picks the matching SchoolRows method, wraps the
 * sink so that rows can be renumbered, and lets writeTable append them. writeDistrict generates
 * the schools and calls writeSchoolArchive for each, which writes the tables into a temporary
 * folder, reads them back and adds them to a ZipWriter. Rows are pushed through callbacks that
 * return false to stop, while the reason for a failure travels as a Status.
 */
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
#include <iterator>

namespace kestrane::tools {

using dbase::DbfField;

// writeSetTables reads this list with the same index as store::kSchoolTables, so both must keep
// the same order. It is also the order of the tables in the archive.
const QStringList kSchoolTableFiles = store::schoolTableFiles();

namespace {

// The order is part of the data: it fixes the running index of forEachItem, and so which answer
// and item value belong to which test.
const QStringList kTests = {"N", "D", "A"};

using RowSink = std::function<bool(const QVariantList&)>;

// Creates `folder`/`name` with `fields` and lets `rows` append its records;
// they stop at the first record that cannot be appended.
Status writeTable(const QString& folder, const QString& name, const QList<DbfField>& fields,
                  const std::function<bool(const RowSink&)>& rows) {
    Result<dbase::DbfTable> table = dbase::DbfTable::create(QDir(folder).filePath(name), fields);
    if (!table) {
        return table.status();
    }
    // Starts as success so that a table without rows is no error. The lambda keeps the real reason
    // of a failure here, which is why the bool returned by `rows` is not looked at.
    Status appended = Status::success();
    rows([&](const QVariantList& values) {
        appended = table->appendRecord(values);
        return appended.ok();
    });
    return appended;
}

// Calls `visit` for each trimester, test and item number, with the running index.
template <typename Visit>
bool forEachItem(int itemsPerTest, Visit visit) {
    int index = 0;
    for (int trim = 1; trim <= 3; ++trim) {
        for (const QString& test : kTests) {
            for (int item = 1; item <= itemsPerTest; ++item) {
                // The index counts on across tests and trimesters, from 0 to 9 * itemsPerTest - 1.
                // With 3 items per test, trimester 2, test D, item 1 has index 9 + 3 = 12.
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
            // The leading 0 and 1 are the campaign and school numbers of a school export set;
            // writeSetTables overwrites them for a campaign set. Values go in by position, so
            // their order must follow the table's fields, with the evaluations before the
            // vitesses.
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
                // The answer is indexed directly, so each pupil needs at least 9 * itemsPerTest of
                // them, 27 for 3 items per test. Pass the itemsPerTest the school was generated
                // with.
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

namespace {

// The rows of one school in the five tables, each given to `sink` per table.
struct SchoolRows {
    // A reference, so the school must outlive this object. writeSetTables creates one just for the
    // length of a call.
    const School& school;
    int itemsPerTest;

    bool ecole(const RowSink& row) const {
        return row({0, 1, school.nom, school.comm, school.coll, school.comc, school.zep, school.bcd, school.dateExp});
    }
    bool classe(const RowSink& row) const {
        for (const SchoolClass& c : school.classes) {
            if (!row({0, 1, c.noclasse, c.niveau, c.maitre, c.stage, c.tempUtil, c.exper, c.format})) {
                return false;
            }
        }
        return true;
    }
    bool eleve(const RowSink& row) const { return writePupilRows(school, row); }
    bool item(const RowSink& row) const { return writeItemRows(school, itemsPerTest, row); }
    bool valitem(const RowSink& row) const {
        // Items are described once per school, not per pupil, using the same running index as the
        // answers in writeItemRows.
        return forEachItem(itemsPerTest, [&](int trim, const QString& test, int no, int index) {
            return row({0, 1, trim, test, no, QStringLiteral("Epreuve %1 item %2").arg(test).arg(no),
                        school.itemValues.value(index)});
        });
    }
};

using TableRows = bool (SchoolRows::*)(const RowSink&) const;

}  // namespace

Status writeSetTables(const QList<School>& schools, const QString& folder, int itemsPerTest,
                      const std::optional<SetNumbers>& numbers) {
    // The rows of each school table, in the order of store::kSchoolTables.
    const TableRows tables[] = {&SchoolRows::ecole, &SchoolRows::classe, &SchoolRows::eleve, &SchoolRows::item,
                                &SchoolRows::valitem};
    // Catches a table added to or removed from the layout without its row method. It checks the
    // count only; the order has to be kept by hand.
    static_assert(std::size(tables) == store::kSchoolTables.size());
    for (int t = 0; t < int(store::kSchoolTables.size()); ++t) {
        QList<DbfField> fields = store::kSchoolTables[std::size_t(t)].fields();
        if (numbers) {
            // Position 1 must match the place where the row gets its noOper value below, or the
            // values would no longer line up with their fields.
            fields.insert(1, DbfField{QStringLiteral("NO_OPER"), 'N', 8, 0});
        }
        // Every table holds NO_CAMP, then the school number; a campaign set
        // holds NO_OPER between them.
        const auto rows = [&](const RowSink& sink) {
            // The loop over the schools runs inside the callback, so one table file receives the
            // rows of all schools.
            for (int s = 0; s < schools.size(); ++s) {
                const RowSink numbered = [&](const QVariantList& values) {
                    QVariantList row = values;
                    if (numbers) {
                        row[0] = numbers->noCamp;
                        // The number is the school's place in the list, counted from 1. Each table
                        // walks the same list, so a school has the same number in all five. It is
                        // set before the insert, which then moves it to index 2: for campaign 7,
                        // operation 1 and the third school, {0, 1, …} becomes {7, 3, …} and then
                        // {7, 1, 3, …}.
                        row[1] = s + 1;
                        row.insert(1, numbers->noOper);
                    }
                    return sink(row);
                };
                if (!(SchoolRows{schools[s], itemsPerTest}.*tables[t])(numbered)) {
                    return false;
                }
            }
            return true;
        };
        if (Status written = writeTable(folder, kSchoolTableFiles[t], fields, rows); !written) {
            return written;
        }
    }
    return Status::success();
}

Status writeSchoolTables(const School& school, const QString& folder, int itemsPerTest) {
    return writeSetTables({school}, folder, itemsPerTest, std::nullopt);
}

QByteArray schoolDescriptor(const School& school) {
    return import::descriptorBytes(
        {school.nom, school.coll, school.dateExp.toString("dd/MM/yyyy"), QStringLiteral("C:\\ECOLE\\EXPORT\\")});
}

Result<QString> writeSchoolArchive(const School& school, const QString& folder, const DistrictOptions& options) {
    // Removed with its contents when the function returns, on the failure paths too.
    QTemporaryDir staging;
    if (!staging.isValid()) {
        return Status::failure(QStringLiteral("Le dossier temporaire ne peut pas être créé : ") +
                               staging.errorString());
    }
    if (Status written = writeSchoolTables(school, staging.path(), options.itemsPerTest); !written) {
        return written;
    }
    // The folder exists only as a prefix of the entry names; no entry of its own is added for it.
    const QString prefix = options.subfolder ? QStringLiteral("EXPORT/") : QString();
    ZipWriter zip;
    zip.addFile(prefix + "ECOLE.i" + school.code, schoolDescriptor(school));
    for (const QString& name : kSchoolTableFiles) {
        QFile table(staging.filePath(name));
        if (!table.open(QIODevice::ReadOnly)) {
            return Status::failure(table.fileName() + " : " + table.errorString());
        }
        zip.addFile(prefix + name, table.readAll());
    }
    QSaveFile archive(QDir(folder).filePath("Ecole" + school.code + ".zip"));
    const QByteArray bytes = zip.finish();
    // The archive appears under its final name only after a complete write and commit, so a
    // failure leaves no partial zip there.
    if (!archive.open(QIODevice::WriteOnly) || archive.write(bytes) != bytes.size() || !archive.commit()) {
        return Status::failure(archive.fileName() + " : " + archive.errorString());
    }
    return archive.fileName();
}

Result<QStringList> writeDistrict(const QString& folder, const DistrictOptions& options) {
    // Checked before the folder is created, so a wrong count leaves nothing behind.
    if (options.schools < 1 || options.schools > kMaxSchools) {
        return Status::failure(QStringLiteral("Le nombre d'écoles doit être compris entre 1 et %1").arg(kMaxSchools));
    }
    if (!QDir().mkpath(folder)) {
        return Status::failure(folder + " ne peut pas être créé");
    }
    QStringList archives;
    for (const School& school : generateDistrict(options)) {
        const Result<QString> path = writeSchoolArchive(school, folder, options);
        // The first failure ends the run and its Status replaces the list; archives already
        // written stay in the folder.
        if (!path) {
            return path.status();
        }
        archives.append(*path);
    }
    return archives;
}

}  // namespace kestrane::tools
