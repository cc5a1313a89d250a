#pragma once

#include "import/district_incorporation.h"

#include <functional>

namespace kestrane::program {
class UserPort;
}  // namespace kestrane::program

namespace kestrane::import {

// The answer of the server import dialog.
struct ServerImportAnswer {
    bool abandon_dialogue = true;  // no download completed
    bool import_tous = false;      // the last download was "Importe tous les KRP"
    QString annee_trimestre{};     // the year folder of the last download started; empty when none was
};

// What the national team's district-result commands ask of their window,
// besides its messages and questions.
struct DistrictResultsCalls {
    // Shows the server import dialog, modal, for district sets downloaded
    // into the exchange tree when `mode_disque`, else into the import folder;
    // it returns its answer, whose year folder the window keeps as the
    // program's annee_trimestre (as soon as a set arrives, for the function
    // given). The function given,
    // when set, is called each time one district's set has arrived in the
    // import folder, while the dialog stays open.
    std::function<ServerImportAnswer(bool mode_disque, std::function<void()>)> showServerImport;
    IncorporationCalls incorporation;
};

// How a district-result command ended.
struct DistrictResultsOutcome {
    // A set was merged: the window shows the campaign and its operations again.
    bool campaignChanged = false;
};

// "Incorpore dans campagne": closes the import tables and incorporates the
// downloaded sets of the exchange tree (incorpore_circonscriptions), then
// ends with the success message only when a set was merged, every other set
// found was merged or left out by the user's answer (as already
// incorporated), and the tables reopened; otherwise a warning says that
// nothing was incorporated, or names the districts that failed.
DistrictResultsOutcome incorpore_dans_campagne(WorkSession& session, program::UserPort& user,
                                               const DistrictResultsCalls& calls);

// Click on VideoSoftElastic22: after a question, the server import dialog
// downloads one district's set into the import folder, merged into the
// campaign as soon as it has arrived, with its message, while the
// dialog stays open; or every district's set into the exchange tree
// ("Importe tous les KRP"), which is incorporated once the dialog is closed.
// The import tables are closed while the dialog is open, between the merges,
// and open again on every way out.
DistrictResultsOutcome importe_krp_dans_campagne(WorkSession& session, program::UserPort& user,
                                                 const DistrictResultsCalls& calls);

// Click on VideoSoftElastic3: after a question, the server import dialog
// downloads district sets into the exchange tree; nothing is merged.
void recupere_krp_sur_disque(WorkSession& session, program::UserPort& user, const DistrictResultsCalls& calls);

}  // namespace kestrane::import
