#pragma once

#include "exchange/ftp_flags.h"
#include "exchange/ftp_session.h"
#include "exchange/password_store.h"
#include "platform/installation_settings.h"
#include "platform/status.h"
#include "program/module_variables.h"

#include <QDate>
#include <QDialog>

#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kestrane::widgets {
class SchoolYearBox;
class TrimesterOptions;
}  // namespace kestrane::widgets

namespace kestrane::exchange {

class AdvancedSettings;
class TransferPictogram;

// Form5: the server export dialog, "Export Campagne". In campaign mode it
// sends the selected campaign's export set, with the district's result
// record, into the district's folder of the chosen school year and
// trimester on the exchange server; in national mode (mode_national) it
// sends NATIONAL.DBF and NATIONAL.DBT of the exchange folder into the
// national folder of the chosen year. It keeps the district identifier and
// the server settings of the work folder.
class Form5 : public QDialog {
    Q_OBJECT
public:
    // Builds the campaign export set into a folder made for this export,
    // with the district identifier for its descriptor.
    using PrepareExport = std::function<Status(const QString& folder, const QString& district)>;

    Form5(program::ModuleVariables& variables, bool mode_national, FtpFlags& flags, PasswordStore& passwords,
          const platform::InstallationSettings& installation, const QDate& today, PrepareExport prepare,
          QWidget* parent = nullptr);
    ~Form5() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void loadSettings();
    // Asks for the district identifier until a valid one is given; false
    // when the user cancels the prompt.
    bool askIdentifier();
    void exporter();
    void runExport();
    void abandonTransfer();
    void connectionFailed(const QString& message);

    program::ModuleVariables& variables_;
    FtpFlags& flags_;
    const platform::InstallationSettings& installation_;
    QDate today_;
    PrepareExport prepare_;
    FtpSession session_;
    bool national_ = false;
    // The school year the year box shows, "20052006".
    QString annee_scolaire_;
    bool firstShow_ = true;

    QLineEdit* Text1 = nullptr;
    QPushButton* Command1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    widgets::TrimesterOptions* trimesters_ = nullptr;
    widgets::SchoolYearBox* years_ = nullptr;
    QPushButton* VideoSoftElastic1 = nullptr;
    QLabel* Label5 = nullptr;
    QPushButton* Command4 = nullptr;
    TransferPictogram* pictogram_ = nullptr;
    AdvancedSettings* advanced_ = nullptr;
};

}  // namespace kestrane::exchange
