// Toolbar button 7: the program update dialog and its outcome.
#include "shell/form1.h"

#include "exchange/form9.h"
#include "shell/version.h"
#include "widgets/command_guard.h"
#include "widgets/message_box.h"

namespace kestrane::shell {

// Both steps, the question and the dialog, run inside the command guard's call. Any answer other
// than Yes returns from the lambda before a Form9 is built, so nothing is shown afterwards.
void Form1::mise_a_jour_programme() {
    commandGuard_->run([this] {
        if (widgets::MsgBox(this, QStringLiteral("MAJ Kestrane"),
                            QStringLiteral("Vous voulez importer la mise à jour du Kestrane.\nVous devez être déjà "
                                           "connecté à INTERNET !!!\nVoulez-vous continuer ?"),
                            widgets::MsgIcon::Question, widgets::MsgButtons::YesNo) != widgets::MsgAnswer::Yes) {
            return;
        }
        // The dialog is a local object, so it outlives execModal and can still be asked how it
        // ended. abandon_dialogue() alone chooses between the two closing messages.
        exchange::Form9 dialog(variables_.rep_travail, ftpFlags_, passwords_, settings_,
                               exchange::ProgramVersion(kVersionMajor, kVersionMinor, kVersionPatch), this);
        execModal(dialog);
        widgets::MsgBox(this, QStringLiteral("Message"),
                        dialog.abandon_dialogue() ? QStringLiteral("L'importation de la mise à jour a été abadonnée !")
                                                  : QStringLiteral("L'importation s'est déroulée avec succès !"));
    });
}

}  // namespace kestrane::shell
