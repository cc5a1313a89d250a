#pragma once

#include "exchange/ftp_flags.h"
#include "exchange/ftp_session.h"
#include "exchange/password_store.h"
#include "platform/installation_settings.h"
#include "program/module_variables.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace kestrane::exchange {

// The first page of the "&Internet" tab, "Etat des Imports INTERNET": the
// version of the national file for the schools on this computer and on the
// exchange server, and the download of that file into the exchange
// folder's Natecol, from where the user carries it to the schools.
class VersionPane : public QWidget {
    Q_OBJECT
public:
    // Runs a procedure of the pane guarded against the user's other commands.
    using Guard = std::function<void(const std::function<void()>&)>;

    // `variables`, `flags`, `passwords` and `installation` must outlive the pane.
    VersionPane(program::ModuleVariables& variables, FtpFlags& flags, PasswordStore& passwords,
                const platform::InstallationSettings& installation, QWidget* parent = nullptr);
    ~VersionPane() override;

    void setGuard(Guard guard) { guard_ = std::move(guard); }

    // typeTrait 0 shows the two versions, any other value fetches
    // national.dbf and national.dbt; a call while one runs does nothing.
    void Cherche_version_internet(int typeTrait);

    // "Abandon", which must reach the pane while a call waits.
    QPushButton* abandonButton() const { return Command6; }

private:
    void buildLayout();
    void run(int typeTrait);
    void showComputerVersion();
    void connectionFailed(const QString& message);
    void showMessage(const QString& text);

    program::ModuleVariables& variables_;
    FtpFlags& flags_;
    PasswordStore& passwords_;
    const platform::InstallationSettings& installation_;
    FtpSession Inet2;
    Guard guard_;
    bool running_ = false;

    QPushButton* Command1 = nullptr;
    QPushButton* Command6 = nullptr;
    QLabel* Label3_0 = nullptr;
    QLabel* Image10 = nullptr;
    QLabel* Label4[4] = {};
    QLabel* Label5 = nullptr;
    QPlainTextEdit* Text10 = nullptr;
};

}  // namespace kestrane::exchange
