/*
 * A panel of connection settings that a dialog can fold away: site address, access code and
 * password, with a button to save them. boxes_ pairs each settings record with its edit box, and
 * loading and saving both walk that list. A dialog adds its own boxes with addDialogBox before it
 * calls charge, so that they are filled as well.
 */
#include "exchange/advanced_settings.h"

#include "exchange/ftp_session.h"
#include "exchange/lumar_ini.h"
#include "widgets/message_box.h"
#include "widgets/named.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kestrane::exchange {

using widgets::named;

namespace {

const QString kShow = QStringLiteral("Afficher les Paramètres Avancés >>>");
const QString kHide = QStringLiteral("Masquer les Paramètres Avancés >>>");

}  // namespace

AdvancedSettings::AdvancedSettings(int boxesPerRow, const QString& workFolder, PasswordStore& passwords,
                                   const platform::InstallationSettings& installation, QWidget* dialog)
    : QWidget(dialog),
      workFolder_(workFolder),
      settings_(workFolder, passwords, installation.ftp_password),
      installation_(installation),
      Command2(named(new QPushButton(kShow, dialog), QStringLiteral("Command2"))),
      Text3(named(new QLineEdit(this), QStringLiteral("Text3"))),
      Text4(named(new QLineEdit(this), QStringLiteral("Text4"))),
      Text5(named(new QLineEdit(this), QStringLiteral("Text5"))) {
    connect(Command2, &QPushButton::clicked, this, &AdvancedSettings::toggle);
    Text5->setEchoMode(QLineEdit::Password);
    // The order must match the captions below, because the loop pairs them by index.
    boxes_ = {{LumarIni::kSite, Text3}, {LumarIni::kCodeAcces, Text4}, {LumarIni::kMotDePasse, Text5}};

    auto* grid = new QGridLayout(this);
    const QString captions[] = {QStringLiteral("Adresse du site"), QStringLiteral("Code d'accès"),
                                QStringLiteral("Mot de passe")};
    for (int i = 0; i < 3; ++i) {
        // Each box takes two grid columns, caption then field. With two boxes in a row, the third
        // lands in row 1, columns 0 and 1, and the save button in row 1, column 3. boxesPerRow
        // must be at least 1, as it divides.
        const int row = i / boxesPerRow;
        const int column = (i % boxesPerRow) * 2;
        grid->addWidget(new QLabel(captions[i], this), row, column);
        grid->addWidget(boxes_[i].second, row, column + 1);
    }
    auto* Command3 =
        named(new QPushButton(QStringLiteral("Sauver les modifications"), this), QStringLiteral("Command3"));
    connect(Command3, &QPushButton::clicked, this, &AdvancedSettings::sauve);
    // The button takes the cell after the last box.
    grid->addWidget(Command3, 3 / boxesPerRow, (3 % boxesPerRow) * 2 + 1, Qt::AlignRight);
    // The panel starts folded, in step with the caption Command2 was given.
    hide();
}

// Prepending puts the dialog's boxes ahead of the three built here when settings are read or
// written.
void AdvancedSettings::addDialogBox(int record, QLineEdit* box) { boxes_.prepend({record, box}); }

void AdvancedSettings::charge() {
    if (SettingsFile::exists(workFolder_)) {
        tellFailures(litParametres(settings_, boxes_));
        return;
    }
    // Without a settings file yet, the installation's values fill the boxes and are saved at once,
    // so the next call finds a file to read.
    Text3->setText(installation_.ftp_server);
    Text4->setText(installation_.ftp_login);
    Text5->setText(installation_.ftp_password);
    sauve();
}

void AdvancedSettings::sauve() { tellFailures(ecritParametres(settings_, boxes_)); }

void AdvancedSettings::ouvreConnexion(FtpSession& session) const {
    // The connection uses what the boxes hold now, saved or not. The password is not trimmed,
    // since spaces may be part of it.
    session.ouvre_connexion_ftp(Text3->text().trimmed(), Text4->text().trimmed(), Text5->text());
}

void AdvancedSettings::toggle() {
    // isHidden reflects the panel's own state, whereas isVisible would also be false while the
    // dialog itself is not shown.
    const bool show = isHidden();
    setVisible(show);
    Command2->setText(show ? kHide : kShow);
}

void AdvancedSettings::tellFailures(const QStringList& failures) {
    if (!failures.isEmpty()) {
        widgets::MsgBox(parentWidget(), QStringLiteral("ATTENTION"), failures.join(u'\n'),
                        widgets::MsgIcon::Exclamation);
    }
}

}  // namespace kestrane::exchange
