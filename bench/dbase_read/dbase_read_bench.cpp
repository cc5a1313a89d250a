// Reading a district-sized pupil table, and copying it into SQLite through the
// "dbf" module compared with SQLite's own inserts of the same rows; writing
// such a table, in one pass as an export does, and record by record into an
// open table.
#include "dbase/dbf_module.h"
#include "dbase/dbf_new_table.h"
#include "dbase/dbf_table.h"
#include "eleve_fixture.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QStringList>
#include <QTemporaryDir>

#include <cstdlib>

namespace kestrane::dbase::bench {
namespace {

// Rates are computed as iterations times this count, except for BM_AppendRecords, which counts its
// own argument.
constexpr int kRows = 1000000;

// The members are initialised in the order they are declared, so `dir` must stay before `path`,
// which is built from it, and `path` and `rows` are ready before the constructor's body writes the
// file. The folder and its tables go when the object is destroyed.
struct Fixture {
    QTemporaryDir dir;
    QString path;
    std::vector<EleveRow> rows;

    Fixture() : path(dir.filePath("eleve.dbf")), rows(generateEleves(kRows)) {
        if (!writeEleveDbf(path, rows)) {
            std::abort();
        }
    }
};

// The static local is built at the first call and shared by the benchmarks, so the million rows
// are generated and written once. A benchmark calls this before its loop; otherwise the first
// iteration would also time the generation.
const Fixture& fixture() {
    static const Fixture instance;
    return instance;
}

// Called inside the timed loops, so the opening of the file is part of the reading times. A
// failure aborts the program.
DbfTable openEleve() {
    Result<DbfTable> table = DbfTable::open(fixture().path, DbfTable::Access::ReadOnly);
    if (!table) {
        std::fprintf(stderr, "%s\n", qPrintable(table.message()));
        std::abort();
    }
    // `*table` is part of a local object and not the local itself, so the language would not move
    // it without being told to.
    return std::move(*table);
}

void exec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, message);
        std::abort();
    }
}

// A target table with the columns and affinities the module declares.
std::string copyTableSql(const char* name) {
    // The columns follow the order of eleveFields(), which is also the order of the file and of
    // bindRow(). An 'N' field named NO_CAMP would give "NO_CAMP INTEGER"; any other type gives
    // TEXT.
    QStringList columns;
    for (const DbfField& field : eleveFields()) {
        columns.append(field.name + (field.type == 'N' ? " INTEGER" : " TEXT"));
    }
    return QStringLiteral("CREATE TABLE %1(%2)").arg(name, columns.join(", ")).toStdString();
}

void BM_ReadRecords(benchmark::State& state) {
    fixture();
    for (auto _ : state) {
        DbfTable table = openEleve();
        for (qint64 i = 0; i < table.recordCount(); ++i) {
            // Nothing else uses the record, so without DoNotOptimize the compiler would be free to
            // drop the work.
            benchmark::DoNotOptimize(table.readRecord(i));
        }
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// The path the "dbf" module takes: every field of every live record, without
// the Qt values.
void BM_ReadCells(benchmark::State& state) {
    fixture();
    for (auto _ : state) {
        DbfTable table = openEleve();
        const int fields = int(table.fields().size());
        for (qint64 i = 0; i < table.recordCount(); ++i) {
            if (*table.isDeleted(i)) {
                continue;
            }
            for (int field = 0; field < fields; ++field) {
                DbfCell cell;
                // The first call keeps the returned result alive, the second the cell that was
                // filled; both are needed for the whole read to be counted.
                benchmark::DoNotOptimize(table.readCell(i, field, &cell));
                benchmark::DoNotOptimize(cell);
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// Each iteration starts from an empty in-memory database, so opening it, registering the module,
// creating both tables and closing are timed along with the copy.
void BM_InsertThroughModule(benchmark::State& state) {
    fixture();
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open(":memory:", &db);
        auto attachments = std::make_shared<DbfAttachments>();
        // The CREATE VIRTUAL TABLE statement below carries no path: the name ELEVE links it to
        // this file, so the two names must stay the same.
        attachments->bind("ELEVE", fixture().path);
        if (!registerDbfModule(db, attachments)) {
            state.SkipWithError("the dBase module cannot be registered");
            sqlite3_close(db);
            return;
        }
        exec(db, "CREATE VIRTUAL TABLE temp.ELEVE USING dbf");
        exec(db, copyTableSql("C_ELEVE").c_str());
        // A single statement runs in a single implicit transaction, which matches the explicit
        // BEGIN and COMMIT of BM_InsertFromMemory.
        exec(db, "INSERT INTO C_ELEVE SELECT * FROM ELEVE");
        sqlite3_close(db);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// Parameters count from 1: the four numbers take 1 to 4, the four texts 5 to 8 and the twenty
// criteria 9 to 28. With SQLITE_STATIC, SQLite keeps pointers to the texts instead of copying
// them, so `row` must stay unchanged until the statement has run; the rows of fixture() do.
void bindRow(sqlite3_stmt* statement, const EleveRow& row) {
    int column = 1;
    for (int number : row.numbers) {
        sqlite3_bind_int(statement, column++, number);
    }
    for (const QByteArray* text : {&row.nom, &row.prenom, &row.sexe, &row.dateNaissance}) {
        sqlite3_bind_text(statement, column++, text->constData(), int(text->size()), SQLITE_STATIC);
    }
    for (int criterion : row.criteria) {
        sqlite3_bind_int(statement, column++, criterion);
    }
}

void BM_InsertFromMemory(benchmark::State& state) {
    const std::vector<EleveRow>& rows = fixture().rows;
    // The first placeholder is written here and the loop adds one for each further field: 28
    // fields give 27 turns. The count must agree with the 28 parameters that bindRow() fills.
    std::string insert = "INSERT INTO C_ELEVE VALUES (?";
    for (int i = 1; i < eleveFields().size(); ++i) {
        insert += ", ?";
    }
    insert += ")";
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open(":memory:", &db);
        exec(db, copyTableSql("C_ELEVE").c_str());
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, insert.c_str(), -1, &statement, nullptr);
        // Without this, every one of the million inserts would be a transaction of its own, and
        // the comparison with the module's single statement would no longer hold.
        exec(db, "BEGIN");
        for (const EleveRow& row : rows) {
            bindRow(statement, row);
            sqlite3_step(statement);
            // A statement that has been stepped must be reset before new values can be bound. The
            // old bindings remain until bindRow() replaces them.
            sqlite3_reset(statement);
        }
        exec(db, "COMMIT");
        // The statement has to go first: sqlite3_close() refuses to close a connection that still
        // has one.
        sqlite3_finalize(statement);
        sqlite3_close(db);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// A new table written in one pass, header last, as the exports write theirs.
void BM_WriteNewTable(benchmark::State& state) {
    const std::vector<EleveRow>& rows = fixture().rows;
    for (auto _ : state) {
        // The name differs from eleve.dbf, so the table that the reading benchmarks open is left
        // alone.
        if (!writeEleveDbf(fixture().dir.filePath("written.dbf"), rows)) {
            state.SkipWithError("the table cannot be written");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// Records appended one at a time to an open table, each write followed by
// the header's count: the way of a table that is changed in place.
void BM_AppendRecords(benchmark::State& state) {
    const std::vector<EleveRow>& rows = fixture().rows;
    const qint64 count = state.range(0);
    for (auto _ : state) {
        Result<DbfTable> table = DbfTable::create(fixture().dir.filePath("appended.dbf"), eleveFields());
        Status written = table.status();
        // `written` starts as the status of the creation, so the table is not touched when that
        // failed, and the loop stops at the first record that fails. `count` must not exceed
        // kRows, as it indexes the generated rows.
        for (qint64 i = 0; written && i < count; ++i) {
            written = table->appendRecord(eleveValues(rows[size_t(i)]));
        }
        if (!written) {
            state.SkipWithError(qPrintable(written.message()));
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
}

BENCHMARK(BM_ReadRecords)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadCells)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_InsertThroughModule)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_InsertFromMemory)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WriteNewTable)->Unit(benchmark::kMillisecond)->Iterations(3);
// Only 100,000 records, a tenth of the other runs; the rate remains comparable because it is
// computed from this argument.
BENCHMARK(BM_AppendRecords)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace kestrane::dbase::bench

BENCHMARK_MAIN();
