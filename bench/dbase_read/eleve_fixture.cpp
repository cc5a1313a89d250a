/*
 * Generates the pupils that the benchmarks read, insert and write, and turns them into dBase
 * records. generateEleves() fills the rows from a small generator with a fixed seed, eleveValues()
 * lays one row out in the order of the table's fields, and writeEleveDbf() passes each row through
 * it into a new table. The three agree on one layout: four numbers, four texts, twenty criteria.
 */
#include "eleve_fixture.h"

#include "dbase/dbf_new_table.h"

#include <QDate>

#include <cstdio>

namespace kestrane::dbase::bench {

std::vector<EleveRow> generateEleves(int count) {
    static const char* const kNoms[] = {"MARTIN", "BERNARD", "DUBOIS", "THOMAS",  "ROBERT", "RICHARD", "PETIT",
                                        "DURAND", "LEROY",   "MOREAU", "LEFÈVRE", "GARÇON", "NOËL",    "FRANÇOIS"};
    static const char* const kPrenoms[] = {"Léa", "Hugo",   "Chloé", "Lucas", "Manon", "Enzo",
                                           "Zoé", "Jérôme", "Inès",  "Théo",  "Anaïs", "Maël"};
    std::vector<EleveRow> rows(static_cast<size_t>(count));
    quint32 seed = 12345;
    // A linear congruential generator whose state wraps at 32 bits; the upper 16 bits are used, so
    // `range` must be positive and at most 65536. The first draw gives 54236, and 54236 % 14 is 0,
    // so the first pupil is "MARTIN 0".
    auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % quint32(range));
    };
    for (int i = 0; i < count; ++i) {
        EleveRow& row = rows[size_t(i)];
        row.numbers[0] = 0;
        // Schools have 500 pupils, in 20 classes of 25. Row 1234 is in school 1 + 2 = 3, class 1 +
        // 49 % 20 = 10, as pupil 1 + 9 = 10.
        row.numbers[1] = 1 + i / 500 % 9999;
        row.numbers[2] = 1 + i / 25 % 20;
        row.numbers[3] = 1 + i % 25;
        row.nom = QByteArray(kNoms[next(14)]) + ' ' + QByteArray::number(i % 97);
        row.prenom = kPrenoms[next(12)];
        row.sexe = next(2) == 0 ? "F" : "G";
        // Days stop at 28, so the date is valid in every month, February included.
        row.dateNaissance = QDate(1995 + next(4), 1 + next(12), 1 + next(28)).toString(Qt::ISODate).toLatin1();
        row.criteria[0] = next(8);
        row.criteria[1] = next(3);
        for (int c = 2; c < 11; ++c) {
            row.criteria[c] = next(5);
        }
        for (int c = 11; c < 20; ++c) {
            row.criteria[c] = next(3);
        }
    }
    return rows;
}

QVariantList eleveValues(const EleveRow& row) {
    QVariantList values;
    for (int number : row.numbers) {
        values.append(number);
    }
    values << QString::fromUtf8(row.nom) << QString::fromUtf8(row.prenom) << QString::fromUtf8(row.sexe)
           << QString::fromLatin1(row.dateNaissance);
    for (int criterion : row.criteria) {
        values.append(criterion);
    }
    return values;
}

// Stops at the first failure; finish() is called only when every row was appended. The error is
// printed here, so callers get just true or false.
bool writeEleveDbf(const QString& path, const std::vector<EleveRow>& rows) {
    Result<NewDbfTable> table = NewDbfTable::start(path, eleveFields());
    Status written = table.status();
    for (size_t i = 0; written && i < rows.size(); ++i) {
        written = table->append(eleveValues(rows[i]));
    }
    if (written) {
        written = table->finish();
    }
    if (!written) {
        std::fprintf(stderr, "%s\n", qPrintable(written.message()));
    }
    return written.ok();
}

}  // namespace kestrane::dbase::bench
