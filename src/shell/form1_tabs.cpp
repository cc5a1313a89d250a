// The guards of the main tab set.
#include "shell/form1.h"

#include "analyses/analyses_pane.h"
#include "exchange/version_pane.h"
#include "results/results_pane.h"
#include "store/recordset.h"
#include "widgets/index_tab.h"
#include "widgets/message_box.h"
#include "widgets/mouse_pointer.h"

#include <QLineEdit>

namespace kestrane::shell {

// Guards the main tabs and does the work due when one is entered. beforeTabSwitch() decides
// whether a switch may happen, and afterTabSwitch() refreshes the entered tab, using flags in
// variables_ to avoid repeating work. mouseOverTabs() enables the analysis and report tabs
// according to the pupils found.
bool Form1::beforeTabSwitch(int, int to) {
    bool allowed = true;
    // An empty or non-numeric field converts to 0 and so counts as no campaign: going to tab 2 is
    // then refused, while tab 0 stays reachable to create one.
    if (Text1[0]->text().toDouble() < 1 && to != 0) {
        allowed = false;
        widgets::MsgBox(this, QStringLiteral("Message"), QStringLiteral("Vous devez créer une campagne !"));
    }
    if (to == 4) {
        allowed =
            widgets::MsgBox(this, QStringLiteral("Message"),
                            QStringLiteral("Vous devez être connecté à Internet avant de sélectionner cet Onglet.\n"
                                           "Voulez-vous continuer ?"),
                            widgets::MsgIcon::Question, widgets::MsgButtons::YesNo) == widgets::MsgAnswer::Yes;
    }
    return allowed;
}

void Form1::afterTabSwitch(int index) {
    if (index == 2) {
        analysesPane_->enterTab();
    }
    // The stored trimester is forgotten only if the campaign changed since the last visit;
    // clearing the flag afterwards spares the next visits this work.
    if (index == 3 && variables_.campagne_modifiee) {
        widgets::MousePointer hourglass(widgets::PointerShape::Hourglass);
        resultsPane_->forgetCampaignTrimester();
        variables_.campagne_modifiee = false;
    }
    // The flag limits the automatic version search to the first visit of the Internet tab.
    if (index == 4 && !variables_.version_verifiee) {
        Cherche_version_internet(0);
        variables_.version_verifiee = true;
    }
}

void Form1::Cherche_version_internet(int typeTrait) { versionPane_->Cherche_version_internet(typeTrait); }

// Keeps "&Analyses" and "&Rapports" in step with the selected campaign: they
// are enabled while the campaign has pupils, at whatever level (VIEW_RAPPORT
// holds them all).
void Form1::mouseOverTabs() {
    store::Recordset* pupils = sources_.get(store::SourceId::VIEW_RAPPORT).recordset();
    // With no recordset, or a count that fails, the tabs keep their present state rather than
    // being disabled.
    if (!pupils) {
        return;
    }
    Result<qint64> count = pupils->recordCount();
    if (!count) {
        return;
    }
    const bool enable = *count > 0;
    // Tabs 2 and 3 are set together, so testing tab 2 is enough, and nothing is touched while the
    // state is unchanged.
    if (VideoSoftIndexTab1->isTabEnabled(2) != enable) {
        VideoSoftIndexTab1->setTabEnabled(2, enable);
        VideoSoftIndexTab1->setTabEnabled(3, enable);
    }
}

}  // namespace kestrane::shell
