/*
 * Computes a campaign's three trimesters one after another and writes each record before starting
 * the next. A failure therefore leaves the records of earlier trimesters written: if trimester 2
 * fails, that of trimester 1 stays.
 */
#include "results/trimester_records.h"

#include "platform/nocase_files.h"
#include "results/parallel_query_runner.h"
#include "results/result_cells.h"
#include "results/result_query_texts.h"
#include "store/reading_threads.h"

namespace kestrane::results {

namespace {

// Why a trimester with a level without pupils is not recorded, naming the
// levels as the results tab does.
QString refusedRecordMessage(int trimsel, const QList<int>& levelsWithoutPupils) {
    // The number fills %1 first and the note %2 last, so no later arg() can alter the note's text.
    return QStringLiteral(
               "Les résultats du trimestre %1 n'ont pas été enregistrés : une campagne exportée doit compter des "
               "élèves à chaque niveau. %2")
        .arg(trimsel)
        .arg(levelsWithoutPupilsNote(levelsWithoutPupils));
}

}  // namespace

Status storeTrimesterRecord(const TrimesterRecordsWork& work, int trimsel, const TrimesterRecord& record) {
    const QString file = resultTableFile(work.table);
    const QString path = platform::findNoCase(work.rep_importe, file);
    const bool national = work.table == ResultTable::NATIONAL;
    // When no file matches, the lower-case name goes to the writer. The folder needs its trailing
    // '/' because the name is simply appended. Comments are passed for the national table and an
    // empty list otherwise.
    return writeResultRecord(
        path.isEmpty() ? work.rep_importe + file.toLower() : path, work.table, trimsel,
        resultRecordValues(schoolYearNumber(work.today), record, national ? work.comments : QStringList()));
}

Status storeTrimesterRecords(store::DataSource& RQU_LIBRE, const TrimesterRecordsWork& work,
                             const TrimesterStarted& started, const TrimesterComputation::ProgressFn& progress) {
    // The computation keeps references to the runner and the texts, so both are declared before it
    // and outlive it.
    ParallelQueryRunner runner(RQU_LIBRE, store::ReadingThreads::available());
    const ResultQueryTexts texts;
    const TrimesterComputation computation(runner, texts);
    for (int trimsel = 1; trimsel <= 3; ++trimsel) {
        if (started) {
            started(trimsel);
        }
        const Result<TrimesterResults> results = computation.compute(work.campaign, trimsel, progress);
        if (!results) {
            return results.status();
        }
        // Tested before anything is stored, so an incomplete trimester does not touch its row.
        if (!results->levelsWithoutPupils.isEmpty()) {
            return Status::failure(refusedRecordMessage(trimsel, results->levelsWithoutPupils));
        }
        if (Status stored = storeTrimesterRecord(work, trimsel, results->record); !stored) {
            return stored;
        }
    }
    return Status::success();
}

}  // namespace kestrane::results
