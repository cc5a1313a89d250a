#pragma once

#include "exchange/password_store.h"
#include "exchange/settings_boxes.h"
#include "exchange/settings_file.h"
#include "platform/installation_settings.h"

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace kestrane::exchange {

class FtpSession;

// The advanced settings of an exchange dialog: the server address, login and
// password boxes `Text3`, `Text4` and `Text5` (the password masked) with
// their captions, and "Sauver les modifications" (`Command3`), which writes
// them to the settings file of the work folder. The area starts hidden below
// the dialog's other controls; its button `Command2`, which the dialog
// places among them, shows and hides it.
class AdvancedSettings : public QWidget {
public:
    // `boxesPerRow` is 1 (each caption and box on a row of its own) or 2.
    // `dialog` parents both the area and `Command2`.
    AdvancedSettings(int boxesPerRow, const QString& workFolder, PasswordStore& passwords,
                     const platform::InstallationSettings& installation, QWidget* dialog);

    // `Command2`, "Afficher les Paramètres Avancés >>>".
    QPushButton* showButton() const { return Command2; }

    // A box of the dialog's own that is read and saved with the three, before
    // them (the district identifier of the export dialog).
    void addDialogBox(int record, QLineEdit* box);

    // Fills the boxes from the settings file. When the file is missing, the
    // three boxes receive the installation's server, login and password and
    // the file is written. Each failure is told in a message box.
    void charge();
    // Writes every box as its record; each failure is told in a message box.
    void sauve();

    // Opens `session` with the server, login and password of the boxes.
    void ouvreConnexion(FtpSession& session) const;

private:
    void toggle();
    void tellFailures(const QStringList& failures);

    QString workFolder_;
    SettingsFile settings_;
    const platform::InstallationSettings& installation_;
    SettingsBoxes boxes_;
    QPushButton* Command2 = nullptr;
    QLineEdit* Text3 = nullptr;
    QLineEdit* Text4 = nullptr;
    QLineEdit* Text5 = nullptr;
};

}  // namespace kestrane::exchange
