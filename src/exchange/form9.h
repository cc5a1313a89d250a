#pragma once

#include "exchange/ftp_flags.h"
#include "exchange/ftp_session.h"
#include "exchange/password_store.h"
#include "exchange/program_version.h"
#include "platform/installation_settings.h"
#include "widgets/mouse_pointer.h"

#include <QDialog>

#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace kestrane::exchange {

class AdvancedSettings;
class TransferPictogram;

// Form9: the program update dialog, "Récupération de la Mise A Jour du
// Kestrane". It shows the running version and the version the exchange
// server offers and, for a newer one, downloads the update archive MAJ.ZIP
// into the exchange folder's MAJ, where it is only stored: the program never
// opens, unpacks or runs it. Its settings file is in the work folder
// `rep_travail`.
class Form9 : public QDialog {
    Q_OBJECT
public:
    Form9(const QString& rep_travail, FtpFlags& flags, PasswordStore& passwords,
          const platform::InstallationSettings& installation, ProgramVersion running, QWidget* parent = nullptr);
    ~Form9() override;

    // False only once the archive was downloaded.
    bool abandon_dialogue() const { return abandon_dialogue_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void activate();
    void download();
    void connectionFailed(const QString& message);
    void stopWith(const QString& message);
    QString localFolder() const;

    bool abandon_dialogue_ = true;
    FtpFlags& flags_;
    const platform::InstallationSettings& installation_;
    ProgramVersion running_;
    FtpSession Inet2;
    bool firstShow_ = true;
    std::optional<widgets::MousePointer> busy_;

    TransferPictogram* pictogram_ = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label7 = nullptr;
    QPushButton* Command4 = nullptr;
    QPlainTextEdit* Text2 = nullptr;
    AdvancedSettings* advanced_ = nullptr;
};

}  // namespace kestrane::exchange
