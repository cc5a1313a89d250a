#pragma once

#include <QDate>
#include <QString>

#include <functional>

namespace kestrane::program {
class MainWindowProcedures;
}  // namespace kestrane::program

namespace kestrane::import {

// What the import of a complete campaign asks of the window: its messages,
// its Yes/No question, and the restoration of missing import files from their
// templates.
struct CampaignImportDialogue {
    std::function<void(const QString& title, const QString& text)> tell;
    std::function<bool(const QString& title, const QString& text)> confirm;
    std::function<void()> copie_fichiers_dbf;
};

// How an import of a complete campaign ended.
enum class CampaignImportOutcome { Merged, Abandoned, Failed };

// The import of a complete campaign from the folder `rep_choisi` that the
// chooser left, into the selected campaign: reads and shows the descriptor
// expcamp.txt for confirmation, replaces the import folder's dBase files by
// the folder's (never NATIONAL), reopens the import tables and merges them
// (fusionne_campagne). Every step is written to the import report; the
// messages go through `dialogue`. Every way out leaves the import tables open;
// a failure merges nothing.
CampaignImportOutcome importCampaignFolder(program::MainWindowProcedures& main, const QString& rep_choisi,
                                           const QDate& today, const CampaignImportDialogue& dialogue);

}  // namespace kestrane::import
