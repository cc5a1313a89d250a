/*
 * Builds lists of test pupils and stores them where the tests need them: as rows of the campaign
 * tables or as lines of a CSV file. The lists come from a seeded generator or from hand-picked
 * edge cases, and hold no school or class. insertPupils derives those from a pupil's position and
 * level, then adds the matching campaign, school and class rows in the same transaction. The
 * remaining functions create and open the database, and write result tables filled with zeros.
 */
#include "pupil_rows.h"

#include "dbase/dbf_table.h"
#include "store/delivered_database.h"
#include "store/export_set_layout.h"
#include "store/sqlite_handles.h"

#include <QFile>
#include <QTextStream>

#include <algorithm>
#include <set>
#include <tuple>
#include <utility>

namespace kestrane::results::testing {

namespace {

// Indexed by Pupil::level, which must therefore be 0, 1 or 2.
const char* const kLevelNames[] = {"CE2", "CM1", "CM2"};

// The values are bound by position, so this order must stay that of Pupil::eval: the trimester
// changes slowest, then N, D, A. Index 3 is T2_EVALN, for example. kVitFields and Pupil::vit
// follow the same order.
const QString kEvalFields =
    QStringLiteral("T1_EVALN, T1_EVALD, T1_EVALA, T2_EVALN, T2_EVALD, T2_EVALA, T3_EVALN, T3_EVALD, T3_EVALA");
const QString kVitFields =
    QStringLiteral("T1_VITN, T1_VITD, T1_VITA, T2_VITN, T2_VITD, T2_VITA, T3_VITN, T3_VITD, T3_VITA");

// A linear congruential generator whose unsigned 32-bit state wraps around on overflow, so one
// seed gives the same pupils on every platform and in every run.
class Sequence {
public:
    explicit Sequence(std::uint32_t seed) : state_(seed) {}
    // A value 0..bound-1.
    int next(int bound) {
        state_ = state_ * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after short cycles, so the lowest 8 are dropped.
        // From seed 7 the state becomes 1025555898, the shift gives 4006077, and a bound of 3
        // returns 0. The bound must be above 0, as it is the divisor.
        return static_cast<int>((state_ >> 8) % static_cast<std::uint32_t>(bound));
    }

private:
    std::uint32_t state_;
};

// About one value in 40 is null. A null uses one number of the sequence and any other value two,
// so changing the odds or a bound here changes the pupils drawn afterwards.
QVariant drawn(Sequence& sequence, int bound) {
    return sequence.next(40) == 0 ? QVariant() : QVariant(sequence.next(bound));
}

Status run(store::Database& database, const QString& sql, const QVariantList& values) {
    auto statement = database.connection().prepare(sql);
    if (!statement) {
        return statement.status();
    }
    for (int i = 0; i < values.size(); ++i) {
        // Parameters are numbered from 1, list entries from 0.
        if (Status bound = statement->bind(i + 1, values.at(i)); !bound) {
            return bound;
        }
    }
    return statement->run();
}

// A pupil with results and speed classes in trimester 1 only.
Pupil pupil(int campaign, int level, std::array<int, 3> results, std::array<int, 3> speeds) {
    Pupil p;
    p.campaign = campaign;
    p.level = level;
    // Fills indexes 0 to 2, the N, D and A fields of trimester 1; indexes 3 to 8 keep their null
    // values.
    for (int t = 0; t < 3; ++t) {
        p.eval.at(static_cast<std::size_t>(t)) = results.at(static_cast<std::size_t>(t));
        p.vit.at(static_cast<std::size_t>(t)) = speeds.at(static_cast<std::size_t>(t));
    }
    return p;
}

QList<Pupil> repeated(int times, const Pupil& p) { return QList<Pupil>(times, p); }

}  // namespace

QList<Pupil> generatedPupils(int campaign, int count, const QList<int>& levels, std::uint32_t seed) {
    Sequence sequence(seed);
    QList<Pupil> pupils;
    for (int i = 0; i < count; ++i) {
        Pupil pupil;
        pupil.campaign = campaign;
        // An empty list of levels is not allowed, since its size is the bound of the draw. The
        // level is drawn before the categories and the speeds, and this order is part of what a
        // seed stands for.
        pupil.level = levels.at(sequence.next(static_cast<int>(levels.size())));
        for (QVariant& value : pupil.eval) {
            value = drawn(sequence, 5);
        }
        for (QVariant& value : pupil.vit) {
            value = drawn(sequence, 3);
        }
        pupils << pupil;
    }
    return pupils;
}

Status insertPupils(store::Database& database, const QList<Pupil>& pupils, int pupilsPerSchool, int firstSchool) {
    // The returns on failure below leave without reaching commit() at the end.
    store::Transaction transaction(database);
    if (!transaction.started()) {
        return transaction.started();
    }
    auto insert = database.connection().prepare(
        QStringLiteral("INSERT INTO C_ELEVE (NO_CAMP, NOECOLE, NOCLASSE, NOELEVE, NOM, %1, %2) VALUES "
                       "(?, ?, ?, ?, 'Nom', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
            .arg(kEvalFields, kVitFields));
    if (!insert) {
        return insert.status();
    }
    std::set<int> campaigns;
    std::set<std::pair<int, int>> schools;
    std::set<std::tuple<int, int, int>> classes;
    for (int i = 0; i < pupils.size(); ++i) {
        const Pupil& pupil = pupils.at(i);
        // The position runs over the whole list, whatever the campaign: with 25 pupils to a school
        // and firstSchool 1, positions 0 to 24 go to school 1 and position 25 to school 2.
        const int school = i / pupilsPerSchool + firstSchool;
        // Classes are numbered from 1, one for each level; the C_CLASSE insert takes 1 off again
        // to find the level name.
        const int classe = pupil.level + 1;
        QVariantList values = {pupil.campaign, school, classe, i + 1};
        for (const QVariant& value : pupil.eval) values << value;
        for (const QVariant& value : pupil.vit) values << value;
        if (Status bound = insert->bindAll(values); !bound) {
            return bound;
        }
        if (Status ran = insert->run(); !ran) {
            return ran;
        }
        // An SQLite statement that has run must be reset before new values can be bound to it.
        insert->reset();
        campaigns.insert(pupil.campaign);
        schools.insert({pupil.campaign, school});
        classes.insert({pupil.campaign, school, classe});
    }
    // The sets hold each key once, however many pupils share it. A campaign may exist from an
    // earlier call and is then left alone.
    for (const int campaign : campaigns) {
        if (Status ran = run(database,
                             QStringLiteral("INSERT INTO CAMPAGNE (NO_CAMP, LIBELLE) SELECT ?, ? WHERE NOT EXISTS "
                                            "(SELECT 1 FROM CAMPAGNE WHERE NO_CAMP = ?)"),
                             {campaign, QStringLiteral("Campagne %1").arg(campaign), campaign});
            !ran) {
            return ran;
        }
    }
    // Nothing checks for an existing row here, so a second call for the same campaign needs a
    // firstSchool beyond the schools already added.
    for (const auto& [campaign, school] : schools) {
        if (Status ran = run(database, QStringLiteral("INSERT INTO C_ECOLE (NO_CAMP, NO_ECOLE) VALUES (?, ?)"),
                             {campaign, school});
            !ran) {
            return ran;
        }
    }
    for (const auto& [campaign, school, classe] : classes) {
        if (Status ran = run(database,
                             QStringLiteral("INSERT INTO C_CLASSE (NO_CAMP, NO_ECOLE, NOCLASSE, NIVEAU) "
                                            "VALUES (?, ?, ?, ?)"),
                             {campaign, school, classe, QString::fromLatin1(kLevelNames[classe - 1])});
            !ran) {
            return ran;
        }
    }
    return transaction.commit();
}

QList<Pupil> threeGeneratedCampaigns() {
    QList<Pupil> pupils = generatedPupils(3, 150, {0, 1, 2}, 7);
    for (Pupil& p : pupils) {
        // Indexes 6 to 8 are the three fields of trimester 3.
        std::fill(p.eval.begin() + 6, p.eval.end(), QVariant());
        std::fill(p.vit.begin() + 6, p.vit.end(), QVariant());
    }
    pupils << generatedPupils(4, 80, {0, 1, 2}, 11);
    pupils << generatedPupils(5, 60, {0, 2}, 13);
    return pupils;
}

QList<Pupil> edgeCasePupils(int campaign) {
    QList<Pupil> pupils;
    // CE2: nobody with exactly two weak results; 10 slow and 30 acceptable
    // narrative readers; categories outside 0..4 in the narrative test.
    pupils << repeated(10, pupil(campaign, 0, {1, 1, 1}, {1, 0, 2}));
    // The narrative speed is 2 for these 20 pupils, the next 8 and two of the three single ones,
    // 30 in all, against 10 with speed 1. That makes 75 % and 25 % of the 40 pupils with a speed.
    pupils << repeated(20, pupil(campaign, 0, {4, 4, 4}, {2, 0, 2}));
    // One category of 3 or more and two between 1 and 2: the weak-results query puts these pupils
    // in class 2. With {4, 4, 4} in class 4 and {1, 1, 1} in class 1, class 3 stays empty.
    pupils << repeated(8, pupil(campaign, 0, {3, 1, 2}, {2, 0, 2}));
    pupils << pupil(campaign, 0, {1, 4, 0}, {2, 0, 0}) << pupil(campaign, 0, {7, 2, 1}, {2, 0, 0})
           << pupil(campaign, 0, {-1, 1, 1}, {0, 0, 0});
    // CM1: every pupil missed a test.
    pupils << repeated(3, pupil(campaign, 1, {1, 2, 0}, {0, 0, 0})) << pupil(campaign, 1, {0, 0, 0}, {0, 0, 0})
           << pupil(campaign, 1, {3, 3, 0}, {1, 1, 1});
    // CM2: every pupil has one weak result.
    pupils << repeated(6, pupil(campaign, 2, {3, 1, 1}, {1, 2, 2}));
    return pupils;
}

std::shared_ptr<store::Database> newDatabase(store::Engine& engine, const QString& folder) {
    if (!store::ensureWorkDatabase(folder)) {
        return nullptr;
    }
    auto opened = engine.openDatabase(folder + QStringLiteral("BDD.MDB"));
    return opened ? *opened : nullptr;
}

Status openDataSource(store::Engine& engine, store::DataSource& source, const QString& folder) {
    source.setDatabaseName(folder + QStringLiteral("BDD.MDB"));
    source.setEnabled(true);
    return source.refresh(engine);
}

bool writePupilsCsv(const QString& path, const QList<Pupil>& pupils) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    QTextStream out(&file);
    for (const Pupil& pupil : pupils) {
        out << pupil.campaign << ',' << kLevelNames[pupil.level];
        // A null becomes an empty field, which keeps it apart from category 0.
        for (const QVariant& value : pupil.eval) out << ',' << (value.isNull() ? QString() : value.toString());
        for (const QVariant& value : pupil.vit) out << ',' << (value.isNull() ? QString() : value.toString());
        out << '\n';
    }
    return out.status() == QTextStream::Ok;
}

bool newResultTable(const QString& path, bool national, int rows) {
    const QList<dbase::DbfField> fields = store::resultRecordFields(national);
    Result<dbase::DbfTable> table = dbase::DbfTable::create(path, fields);
    // If create() failed, the loop is skipped and the last line returns false.
    for (int row = 0; table && row < rows; ++row) {
        QVariantList values;
        for (const dbase::DbfField& field : fields) {
            values.append(field.type == 'M' || field.name == u"ANNEE" ? QVariant() : QVariant(0));
        }
        if (!table->appendRecord(values)) {
            return false;
        }
    }
    return table.ok();
}

}  // namespace kestrane::results::testing
