// The export of the selected campaign to a folder or diskette, and the import
// of a complete campaign from a folder.
#include "shell/form1.h"

#include "campaigns/campaign_pane.h"
#include "import/campaign_export.h"
#include "import/campaign_import.h"
#include "import/form11.h"
#include "platform/common_helpers.h"
#include "shell/import_pane.h"
#include "store/import_files.h"
#include "widgets/command_guard.h"
#include "widgets/import_report_list.h"
#include "widgets/message_box.h"
#include "widgets/mouse_pointer.h"

#include <QLineEdit>
#include <QPushButton>

#include <optional>

namespace kestrane::shell {

namespace {

// Moves whole campaigns out to a folder or diskette and in from a folder. Both directions begin
// with the modal folder chooser, and a cancelled step ends in abandonTransfer(), which traces the
// abandonment and tells the user. The export then asks for the district's name and writes the set
// from the RQU_LIBRE source and the hidden Text1 fields. The import clears the report and hands
// the chosen folder to importCampaignFolder. The public commands wrap these procedures in
// commandGuard_.
const QString kAbandonLine = QStringLiteral("Abandon de la procédure !!!");
const QString kAbandonMessage = QStringLiteral("La procédure est abandonnées");

}  // namespace

// Needs the campaign and import panes to exist already. Call it once: a second call would connect
// the import button again and each click would then start two imports.
void Form1::connectCampaignTransfers() {
    campaignPane_->setButtonEnabled(4, true);
    campaignPane_->setButtonEnabled(5, true);
    QPushButton* import = importPane_->campaignImportButton();
    import->setEnabled(true);
    connect(import, &QPushButton::clicked, this, &Form1::importe_campagne_complete);
}

import::FolderChoice Form1::chooseFolder(import::ChooserMode mode){
    import::Form11 chooser(mode, settings_.diskette_folder, this);
// The choice is read only after the modal run has ended, since it is the user's answer in the
// dialog.
execModal(chooser);
return chooser.choice();
}  // namespace kestrane::shell

void Form1::abandonTransfer() {
    trace(kAbandonLine);
    widgets::MsgBox(this, QStringLiteral("Message"), kAbandonMessage);
}

// Asks until a name other than blanks is typed; the name is kept as typed.
// nullopt when the user cancels the prompt.
std::optional<QString> Form1::askDistrictName() {
    for (;;) {
        std::optional<QString> name = widgets::InputBox(this, QStringLiteral("Identification de l'expéditeur"),
                                                        QStringLiteral("Donnez le nom de votre circonscription !"));
        // The cancel test comes first because an empty optional must not be dereferenced. Three
        // blanks reduce to an empty text and lead to another prompt, while a cancel leaves the
        // loop with nullopt.
        if (!name || !platform::sup_blancs(*name).isEmpty()) {
            return name;
        }
        widgets::MsgBox(this, QStringLiteral("Message"),
                        QStringLiteral("Vous devez saisir le nom de votre circonscription !"));
    }
}

void Form1::exporte_campagne_disquette() {
    commandGuard_->run([this] { exportSelectedCampaign(); });
}

void Form1::exportSelectedCampaign() {
    const import::FolderChoice choice = chooseFolder(import::ChooserMode::ExportFolder);
    if (choice.abandon_dialogue) {
        return abandonTransfer();
    }
    // The question is asked only for drive A:, as the && stops at any other source; toUpper makes
    // "a:" count as well. An answer other than Yes abandons the export before anything is written.
    if (choice.lecteur_source.toUpper() == u"A:" &&
        widgets::MsgBox(this, QStringLiteral("Importation"),
                        QStringLiteral("Insérez une disquette vierge et formatée dans le lecteur A:"),
                        widgets::MsgIcon::Question, widgets::MsgButtons::YesNo) != widgets::MsgAnswer::Yes) {
        return abandonTransfer();
    }
    const std::optional<QString> district = askDistrictName();
    if (!district) {
        return abandonTransfer();
    }
    // Held in an optional so that the pointer can be restored by reset() before the result message
    // appears, instead of at the end of the method.
    std::optional<widgets::MousePointer> hourglass(std::in_place, widgets::PointerShape::Hourglass);
    const Status exported = import::exportCampaignSet(
        sources_.get(store::SourceId::RQU_LIBRE),
        {choice.rep_choisi, Text1[0]->text(), Text1[2]->text(), *district, clock_.today(), variables_.rep_travail});
    hourglass.reset();
    // A failed export does not go through abandonTransfer(): it traces the same line, but its
    // message carries the reason given by the status.
    if (!exported) {
        trace(kAbandonLine);
        widgets::MsgBox(this, QStringLiteral("Message"),
                        QStringLiteral("L'exportation de la campagne a échoué :\n") + exported.message(),
                        widgets::MsgIcon::Critical);
        return;
    }
    trace(QStringLiteral("Fin de la procédure exportation campagne!"));
    widgets::MsgBox(this, QStringLiteral("Message"), QStringLiteral("La procédure s'est déroulée avec succès !"));
}

void Form1::importe_campagne_complete() {
    // Both conditions are tested before the guard is entered, so without a database or a campaign
    // row the report keeps its former content and no chooser opens.
    if (commandDatabase() && !noCampaignRow()) {
        commandGuard_->run([this] { importCompleteCampaign(); });
    }
}

void Form1::importCompleteCampaign() {
    importPane_->report()->clear();
    const import::FolderChoice choice = chooseFolder(import::ChooserMode::CampaignFolder);
    if (choice.abandon_dialogue) {
        return abandonTransfer();
    }
    // Passed as a callback, so the template files are copied into the work folder when
    // importCampaignFolder calls it, not here.
    const auto copyTemplates = [this] { return store::copie_fichiers_dbf(variables_.rep_travail); };
    import::importCampaignFolder(*this, choice.rep_choisi, clock_.today(), copyTemplates);
}

}  // namespace kestrane::shell
