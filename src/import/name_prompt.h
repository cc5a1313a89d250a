#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace kestrane::import {

// Asks the user for one line of text (title, prompt); nullopt when cancelled.
using AskText = std::function<std::optional<QString>(const QString& title, const QString& prompt)>;
// Shows a message with a single OK button (title, text).
using ShowMessage = std::function<void(const QString& title, const QString& text)>;

// Asks with `ask` until the answer, without its leading and trailing blanks,
// is not empty and holds at most `maxLength` characters; an empty answer or a
// cancel is told "Vous devez saisir au moins 1 caractère, recommancez !", a
// longer one is told that it does not fit. Returns the trimmed answer.
QString saisie_non_vide(const QString& title, const QString& prompt, int maxLength, const AskText& ask,
                        const ShowMessage& message);

}  // namespace kestrane::import
