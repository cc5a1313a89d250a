#pragma once

#include "import/work_session.h"
#include "platform/status.h"
#include "results/trimester_computation.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

namespace kestrane::program {
class UserPort;
}  // namespace kestrane::program

namespace kestrane::exchange {

// What the national export is given besides the session: the campaign that
// becomes the national result, its comments and the day.
struct NationalExportWork {
    QString campaignNumber;
    QStringList comments;  // COMM_GLOB, COMM_VIT, COMM_PERF as the results tab shows them
    QDate today;           // ANNEE is its school year
};

// What the national export asks of its window while it runs; every call set.
struct NationalExportCalls {
    // Shows the export's progress lines so far (Label38) and lets other
    // events run.
    std::function<void(const QString& lines)> report;
    // One step of a trimester's computation (ProgressBar2).
    results::TrimesterComputation::ProgressFn progress;
    // Puts the progress back to 0, before and after the computations.
    std::function<void()> resetProgress;
};

// How the national export's preparation ended.
struct NationalExportOutcome {
    // Success: NATIONAL.DBF and NATIONAL.DBT are in the exchange folder, for
    // the server export dialog to send in national mode. Failure: why the
    // export stopped; nothing is to be sent.
    Status prepared;
    // presence_national as the export leaves it: whether the results tab
    // offers the national trimesters.
    bool nationalPresent = false;
    // The national year label to show ("2005-2006" or empty).
    QString nationalYear;
};

// "Export national": the campaign of `work` becomes the national result.
// The national table is attached first, made from its templates when the
// import folder holds none; the campaign's three trimesters are computed and
// written into its rows with the comments; the import tables are closed while
// the pair is copied to the exchange folder of the session's settings, then
// opened again. A table made for this export is taken away again when a
// later step fails, so that no national result seems present; a table that
// was there before is kept. Only a failure to open the import tables again
// after the table could not be made is told to `user`, as it happens.
NationalExportOutcome exporte_national(import::WorkSession& session, program::UserPort& user,
                                       const NationalExportWork& work, const NationalExportCalls& calls);

}  // namespace kestrane::exchange
