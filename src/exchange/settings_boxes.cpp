/*
 * Moves text between a dialog's boxes and their settings records, gathering the failure messages
 * so that one failing record does not stop the others.
 */
#include "exchange/settings_boxes.h"

#include "exchange/ftp_command.h"
#include "exchange/server_account.h"

#include <QLineEdit>

namespace kestrane::exchange {

QStringList litParametres(const SettingsFile& settings, const SettingsBoxes& boxes) {
    QStringList failures;
    for (const auto& [record, box] : boxes) {
        const Result<QString> text = settings.lit_enreg_ini(record);
        if (text) {
            box->setText(*text);
        } else if (!failures.contains(text.message())) {
            failures << text.message();
        }
    }
    return failures;
}

QStringList ecritParametres(SettingsFile& settings, const SettingsBoxes& boxes) {
    // Every box is checked before the first write, so a refusal at the last box leaves no earlier
    // record changed.
    for (const auto& [record, box] : boxes) {
        if (holdsControlCharacter(box->text())) {
            return {settingRefusedAtSave(record)};
        }
    }
    QStringList failures;
    for (const auto& [record, box] : boxes) {
        // A failure with an empty message was already told to the user.
        if (const Status written = settings.ecrit_enreg_ini(record, box->text());
            !written && !written.message().isEmpty()) {
            failures << written.message();
        }
    }
    return failures;
}

}  // namespace kestrane::exchange
