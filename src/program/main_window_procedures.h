#pragma once

#include "platform/status.h"
#include "program/dialogs.h"
#include "program/module_variables.h"
#include "store/data_sources.h"

#include <QString>

namespace kestrane::program {

// The main window's procedures that the other windows and subsystems call:
// the selected campaign, the campaign views and the import tables. The main
// window implements it; tests may supply their own.
class MainWindowProcedures {
public:
    virtual ~MainWindowProcedures() = default;

    virtual ModuleVariables& variables() = 0;
    virtual store::DataSources& dataSources() = 0;
    // The messages, questions and busy pointer of the procedures it runs.
    virtual Dialogs& dialogs() = 0;

    // Selects the campaign bearing `label` (empty: no campaign selected).
    virtual void maj_resu(const QString& label) = 0;
    // Refills the campaign list and the operation list.
    virtual void majListView() = 0;
    virtual void MajListOper() = 0;

    // The selected campaign as the hidden fields hold it (empty when none).
    virtual QString selectedCampaignNumber() const = 0;
    virtual QString selectedCampaignDate() const = 0;
    virtual QString selectedCampaignLabel() const = 0;

    // Appends a line to the import report and lets other events run.
    virtual void trace(const QString& chaine) = 0;

    // Closes the data sources of the import tables so that their files can
    // be replaced.
    virtual void close_dbf() = 0;
    // Attaches and opens the import tables again, repairing them from their
    // templates (with its message) when one fails; sets dbf_remplace.
    virtual Status open_dbf() = 0;
    // Re-creates the attachments of the import tables.
    virtual Status init_liaison() = 0;
};

}  // namespace kestrane::program
