/*
 * Repeats a question until the trimmed answer has between 1 and `maxLength` characters, telling
 * the user after each refusal which limit was missed.
 */
#include "import/name_prompt.h"

#include "platform/common_helpers.h"

namespace kestrane::import {

QString saisie_non_vide(const QString& title, const QString& prompt, int maxLength, program::Dialogs& dialogs) {
    for (;;) {
        // Trimming comes before both tests, so outer blanks never count: with `maxLength` 5, "
        // Jules " passes as 5 characters.
        const QString answer = platform::sup_blancs(dialogs.askText(title, prompt).value_or(QString()));
        if (answer.isEmpty()) {
            dialogs.message(QStringLiteral("ATTENTION"),
                            QStringLiteral("Vous devez saisir au moins 1 caractère, recommancez !"));
        } else if (answer.size() > maxLength) {
            dialogs.message(QStringLiteral("ATTENTION"),
                            QStringLiteral("Le nom ne doit pas dépasser %1 caractères, recommencez !").arg(maxLength));
        } else {
            return answer;
        }
    }
}

}  // namespace kestrane::import
