#pragma once

#include "program/dialogs.h"
#include "program/main_window_procedures.h"
#include "shell/form1.h"

namespace kestrane::shell {

// The main window's procedures as the subsystems call them, carried out by a
// real Form1, with the dialog calls (messages, questions, text asked, busy
// pointer) left to the subclass: how code that drives the window without a
// user answers what the window would ask.
class WindowWithOwnDialogs : public program::MainWindowProcedures, public program::Dialogs {
public:
    explicit WindowWithOwnDialogs(Form1& window) : window_(window) {}

    program::ModuleVariables& variables() override { return window_.variables(); }
    store::DataSources& dataSources() override { return window_.dataSources(); }
    program::Dialogs& dialogs() override { return *this; }
    void maj_resu(const QString& label) override { window_.maj_resu(label); }
    void majListView() override { window_.majListView(); }
    void MajListOper() override { window_.MajListOper(); }
    QString selectedCampaignNumber() const override { return window_.selectedCampaignNumber(); }
    QString selectedCampaignDate() const override { return window_.selectedCampaignDate(); }
    QString selectedCampaignLabel() const override { return window_.selectedCampaignLabel(); }
    void trace(const QString& chaine) override { window_.trace(chaine); }
    void close_dbf() override { window_.close_dbf(); }
    Status open_dbf() override { return window_.open_dbf(); }
    Status init_liaison() override { return window_.init_liaison(); }

private:
    Form1& window_;
};

}  // namespace kestrane::shell
