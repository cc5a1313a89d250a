/*
 * Builds the column lists of the dBase tables exchanged with the school program and of the result
 * tables. Each list is in record order, and repeated column groups are generated by nested loops,
 * so the nesting decides the order of the columns. The table and file names derive from
 * kSchoolTables, which ties each name to its column function. Widths count characters: a D column
 * holds the eight of YYYYMMDD.
 */
#include "store/export_set_layout.h"

namespace kestrane::store {

namespace {

using dbase::DbfField;

QList<DbfField> numbers(const QStringList& names, int width, int decimals = 0) {
    QList<DbfField> fields;
    for (const QString& name : names) {
        fields.append({name, 'N', width, decimals});
    }
    return fields;
}

// Built at run time, unlike the constexpr kSchoolTables, so eleveFields() must not be called while
// another file's statics are being initialised.
const QStringList kTrimesterPrefixes = {"T1_", "T2_", "T3_"};

}  // namespace

// ECOLE and CLASSE spell the school number NO_ECOLE; ELEVE, ITEM and VALITEM spell it NOECOLE.
// Code that joins these tables by name has to follow both.
QList<DbfField> ecoleFields() {
    return {{"NO_CAMP", 'N', 4, 0},   {"NO_ECOLE", 'N', 4, 0},  {"NOM_ECOLE", 'C', 40, 0},
            {"NOM_COMM", 'C', 30, 0}, {"NOM_COLL", 'C', 40, 0}, {"NOM_COMC", 'C', 30, 0},
            {"ZEP", 'N', 1, 0},       {"BCD", 'N', 1, 0},       {"DATE_EXP", 'D', 8, 0}};
}

QList<DbfField> classeFields() {
    return QList<DbfField>{{"NO_CAMP", 'N', 4, 0},
                           {"NO_ECOLE", 'N', 4, 0},
                           {"NOCLASSE", 'N', 3, 0},
                           {"NIVEAU", 'C', 3, 0},
                           {"NOM_MAITRE", 'C', 30, 0}} +
           numbers({"STAGE", "TEMP_UTIL", "EXPER", "FORMAT"}, 1);
}

QList<DbfField> eleveFields() {
    QList<DbfField> fields = {{"NO_CAMP", 'N', 4, 0}, {"NOECOLE", 'N', 4, 0},   {"NOCLASSE", 'N', 3, 0},
                              {"NOELEVE", 'N', 4, 0}, {"NOM", 'C', 30, 0},      {"PRENOM", 'C', 20, 0},
                              {"SEXE", 'C', 1, 0},    {"DATE_NAIS", 'D', 8, 0}, {"CSP", 'N', 1, 0},
                              {"FRANCO", 'N', 1, 0}};
    // Adds 2 x 3 x 3 = 18 columns to the 10 above: T1_EVALN, T1_EVALD, T1_EVALA, T2_EVALN and so
    // on to T3_EVALA, then the same run with VIT, ending at T3_VITA.
    for (const char* kind : {"EVAL", "VIT"}) {
        for (const QString& trimester : kTrimesterPrefixes) {
            for (const char* test : {"N", "D", "A"}) {
                fields.append({trimester + QLatin1String(kind) + QLatin1String(test), 'N', 1, 0});
            }
        }
    }
    return fields;
}

QList<DbfField> itemFields() {
    return {{"NO_CAMP", 'N', 4, 0}, {"NOECOLE", 'N', 4, 0}, {"NOCLASSE", 'N', 3, 0}, {"NOELEVE", 'N', 4, 0},
            {"TRIM", 'N', 1, 0},    {"EPREUVE", 'C', 1, 0}, {"NO_ITEM", 'N', 3, 0},  {"REPONSE", 'C', 1, 0}};
}

QList<DbfField> valitemFields() {
    return {{"NO_CAMP", 'N', 4, 0}, {"NOECOLE", 'N', 4, 0},  {"TRIM", 'N', 1, 0},  {"EPREUVE", 'C', 1, 0},
            {"NO_ITEM", 'N', 3, 0}, {"LIBELLE", 'C', 40, 0}, {"VALEUR", 'N', 3, 0}};
}

QStringList schoolTableNames() {
    QStringList names;
    for (const SchoolTable& table : kSchoolTables) {
        names.append(QString::fromLatin1(table.name));
    }
    return names;
}

// Header constants such as kReplacedImportFiles call this during static initialisation, so it may
// only read data that is ready by then, as kSchoolTables is.
QStringList schoolTableFiles() {
    QStringList files;
    for (const QString& name : schoolTableNames()) {
        files.append(name.toLower() + QStringLiteral(".dbf"));
    }
    return files;
}

// Gives 1 + 3 x 3 x 7 + 3 x 4 = 76 columns, or 79 when national. For NAR and CE2 the names run
// NAR_CE2M, NAR_CE2C1 to NAR_CE2C4, NAR_CE2NF, NAR_CE2V; dBase allows names of ten characters at
// most.
QList<DbfField> resultRecordFields(bool national) {
    QList<DbfField> fields = {{"ANNEE", 'N', 8, 0}};
    const QStringList levels = {"CE2", "CM1", "CM2"};
    for (const char* test : {"NAR", "DOC", "ARI"}) {
        for (const QString& level : levels) {
            const QString prefix = QLatin1String(test) + u'_' + level;
            // The width includes the decimal point: 5,2 holds up to 99.99, while the 6,2 of the
            // shares has room for 100.00.
            fields.append({prefix + u'M', 'N', 5, 2});
            for (const char* share : {"C1", "C2", "C3", "C4", "NF", "V"}) {
                fields.append({prefix + QLatin1String(share), 'N', 6, 2});
            }
        }
    }
    for (const QString& level : levels) {
        for (const char* count : {"_0FB", "_1FB", "_2FB", "_3FB"}) {
            fields.append({level + QLatin1String(count), 'N', 7, 0});
        }
    }
    if (national) {
        for (const char* comment : {"COMM_GLOB", "COMM_VIT", "COMM_PERF"}) {
            // An M column holds only a ten-character block number; the text lies in the .dbt file,
            // so a national table is a pair of files.
            fields.append({QLatin1String(comment), 'M', 10, 0});
        }
    }
    return fields;
}

}  // namespace kestrane::store
