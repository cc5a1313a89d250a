/*
 * Wraps Qt's message and input dialogs in modal calls that return the program's own answers.
 * MsgBox uses one table of button pairs both to add the buttons and to translate the pressed one
 * back. InputBox sets a minimum width estimated from its title.
 */
#include "widgets/message_box.h"

#include <QApplication>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>

#include <utility>
#include <vector>

namespace kestrane::widgets {

namespace {

QMessageBox::Icon toQtIcon(MsgIcon icon) {
    switch (icon) {
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::Exclamation:
        return QMessageBox::Warning;
    case MsgIcon::Critical:
        return QMessageBox::Critical;
    case MsgIcon::Question:
        return QMessageBox::Question;
    case MsgIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// The order of the pairs matters: the last one also gives the answer for a box closed without a
// button. The list must never be empty.
std::vector<std::pair<QMessageBox::StandardButton, MsgAnswer>> buttonsOf(MsgButtons buttons) {
    switch (buttons) {
    case MsgButtons::Ok:
        return {{QMessageBox::Ok, MsgAnswer::Ok}};
    case MsgButtons::OkCancel:
        return {{QMessageBox::Ok, MsgAnswer::Ok}, {QMessageBox::Cancel, MsgAnswer::Cancel}};
    case MsgButtons::YesNo:
        return {{QMessageBox::Yes, MsgAnswer::Yes}, {QMessageBox::No, MsgAnswer::No}};
    case MsgButtons::YesNoCancel:
        return {{QMessageBox::Yes, MsgAnswer::Yes},
                {QMessageBox::No, MsgAnswer::No},
                {QMessageBox::Cancel, MsgAnswer::Cancel}};
    case MsgButtons::RetryCancel:
        return {{QMessageBox::Retry, MsgAnswer::Retry}, {QMessageBox::Cancel, MsgAnswer::Cancel}};
    }
    return {{QMessageBox::Ok, MsgAnswer::Ok}};
}

}  // namespace

// The estimate works in whole pixels: a title 100 wide in a font 16 high gives 100 * 3 / 2 + 8 *
// 16 = 278.
int titleBarWidth(const QString& title) {
    const QFontMetrics metrics(QApplication::font("QMdiSubWindowTitleBar"));
    constexpr int kIconAndButtonsInLines = 8;
    return metrics.horizontalAdvance(title) * 3 / 2 + kIconAndButtonsInLines * metrics.height();
}

MsgAnswer MsgBox(QWidget* parent, const QString& title, const QString& text, MsgIcon icon, MsgButtons buttons,
                 std::optional<MsgAnswer> defaultAnswer) {
    QMessageBox box(toQtIcon(icon), title, text, QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("MsgBox"));
    const auto mapping = buttonsOf(buttons);
    for (const auto& [qtButton, answer] : mapping) {
        box.addButton(qtButton);
        // An absent default equals no answer, and neither does one without a button in this box;
        // the choice is then left to Qt.
        if (defaultAnswer == answer) {
            box.setDefaultButton(qtButton);
        }
    }
    // For standard buttons, exec() returns the button's own value, which makes the cast valid.
    const auto pressed = static_cast<QMessageBox::StandardButton>(box.exec());
    for (const auto& [qtButton, answer] : mapping) {
        if (qtButton == pressed) {
            return answer;
        }
    }
    // Closed by the window manager or Escape without a cancel button.
    return mapping.back().second == MsgAnswer::Yes ? MsgAnswer::No : mapping.back().second;
}

std::optional<QString> InputBox(QWidget* parent, const QString& title, const QString& prompt,
                                const QString& initialText) {
    QInputDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("InputBox"));
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setTextValue(initialText);
    dialog.setInputMode(QInputDialog::TextInput);
    // The dialog's layout sets its size from its contents: the prompt's label
    // makes room for the title.
    if (auto* label = dialog.findChild<QLabel*>()) {
        label->setMinimumWidth(titleBarWidth(title));
    }
    // Cancelling gives nullopt, while accepting an empty field gives an empty string, so a caller
    // can tell the two apart.
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.textValue();
}

}  // namespace kestrane::widgets
