#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace kestrane::widgets {

enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class MsgIcon { None, Information, Exclamation, Critical, Question };
enum class MsgAnswer { Ok, Cancel, Yes, No, Retry };

// Shows a modal message box with the given title, text, icon and buttons and
// returns the button pressed; closing the box answers Cancel or No, as the
// buttons allow. Every message of the program goes through here, so that all
// boxes look and behave alike. `defaultAnswer`, when given, is the button
// that Enter presses.
MsgAnswer MsgBox(QWidget* parent, const QString& title, const QString& text, MsgIcon icon = MsgIcon::None,
                 MsgButtons buttons = MsgButtons::Ok, std::optional<MsgAnswer> defaultAnswer = std::nullopt);

// Asks for one line of text in a modal input box; nullopt when the user
// cancels or closes the box.
std::optional<QString> InputBox(QWidget* parent, const QString& title, const QString& prompt,
                                const QString& initialText = {});

// The width at which a window's title bar shows its whole title: the text in
// a title font that may be bold and larger, beside the window's icon and
// buttons.
int titleBarWidth(const QString& title);

}  // namespace kestrane::widgets
