/*
 * Asks for the label of a new campaign and closes only once the campaign is created or the user
 * gives up. The dialog does not touch the database itself: the caller supplies the uniqueness
 * check and the creation as two functions in Actions. Valider runs the checks from the cheapest
 * on, and any refusal shows a message and leaves the dialog open with the typed text intact.
 */
#include "campaigns/form4.h"

#include "campaigns/campaign_label.h"
#include "platform/common_helpers.h"
#include "widgets/message_box.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace kestrane::campaigns {

using widgets::MsgBox;
using widgets::MsgIcon;

// Both functions in `actions` must be set, as valider() calls them without testing them.
Form4::Form4(Actions actions, QWidget* parent) : QDialog(parent), actions_(std::move(actions)) {
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("Nouvelle Campagne"));
    setModal(true);

    auto* Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_FileDialogNewFolder).pixmap(48, 48));
    auto* Label1 = new QLabel(QStringLiteral("Libellé"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setMinimumWidth(260);
    auto* valider = new QPushButton(QStringLiteral("Valider"), this);
    valider->setObjectName(QStringLiteral("VideoSoftElastic1"));
    valider->setDefault(true);
    auto* abandonner = new QPushButton(QStringLiteral("Abandonner"), this);
    abandonner->setObjectName(QStringLiteral("VideoSoftElastic2"));
    // The qualified name is the member function; the plain `valider` and `abandonner` in this
    // constructor are the buttons.
    connect(valider, &QPushButton::clicked, this, &Form4::valider);
    connect(abandonner, &QPushButton::clicked, this, &Form4::abandonner);

    auto* entry = new QHBoxLayout;
    entry->addWidget(Image1);
    entry->addWidget(Label1);
    entry->addWidget(Text1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(valider);
    buttons->addWidget(abandonner);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(entry);
    layout->addLayout(buttons);
}

void Form4::valider() {
    // The stripped label is the one checked, compared and created, so the blanks removed here
    // never reach the campaign.
    const QString label = platform::sup_blancs(Text1->text());
    switch (checkCampaignLabel(label)) {
    case LabelFault::Empty:
        MsgBox(this, QStringLiteral("ATTENTION"),
               QStringLiteral("Vous devez saisir un libellé pour la campagne.\nRecommencez !!!"), MsgIcon::Exclamation);
        Text1->setFocus();
        return;
    case LabelFault::ForbiddenCharacter:
        MsgBox(this, QStringLiteral("Attention"), forbiddenCharacterMessage(), MsgIcon::Exclamation);
        return;
    case LabelFault::None:
        break;
    }
    // Asked only for a well-formed label. A failed read is not taken as a free label: it stops the
    // creation with its own message.
    const Result<bool> taken = actions_.labelTaken(label);
    if (!taken) {
        MsgBox(this, QStringLiteral("Attention"), taken.message(), MsgIcon::Critical);
        return;
    }
    if (*taken) {
        MsgBox(this, QStringLiteral("Attention"), labelTakenMessage(), MsgIcon::Exclamation);
        return;
    }
    // The result is an error text, so empty means success; any other text is shown and the user
    // can try again.
    const QString error = actions_.create(label);
    if (!error.isEmpty()) {
        MsgBox(this, QStringLiteral("Attention"), error, MsgIcon::Critical);
        return;
    }
    accept();
}

void Form4::abandonner() {
    // Closes the dialog before the message, which is why the message belongs to the parent window.
    // Escape goes straight to QDialog::reject(), so it closes the dialog without this message.
    reject();
    MsgBox(parentWidget(), QStringLiteral("ATTENTION"),
           QStringLiteral("La procédure de création de campagne est abandonnée !!!"), MsgIcon::Exclamation);
}

}  // namespace kestrane::campaigns
