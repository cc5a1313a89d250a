#pragma once

#include "exchange/ftp_flags.h"
#include "exchange/ftp_session.h"
#include "exchange/password_store.h"
#include "exchange/server_import_mode.h"
#include "platform/clock.h"
#include "platform/installation_settings.h"
#include "program/module_variables.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace kestrane::widgets {
class ImportReportList;
class SchoolYearBox;
class TrimesterOptions;
}  // namespace kestrane::widgets

namespace kestrane::exchange {

class AdvancedSettings;
class TransferPictogram;

// What the server import dialog asks of the main window.
struct Form6Hooks {
    std::function<void(const QString&)> trace;  // a line of the main window's import report
    std::function<void()> open_dbf;             // reopens the import tables after a connection error
    std::function<void()> nationalDownloaded;   // the national files now stand in the import folder
    // One district's set of the year folder given has arrived complete in
    // the import folder and the connection is closed: the caller merges it
    // while the dialog stays open.
    std::function<void(const QString& annee_trimestre)> districtDownloaded;
};

// Form6: the server import dialog. In campaign-results mode it downloads the
// district sets published for a school year and trimester, one district's
// into the import folder (or, in disk mode, into the exchange tree ResuKRP)
// or every district's into ResuKRP with a report; in national mode it
// downloads a year's national result into the exchange
// folder and the import folder. It answers abandon_dialogue, import_tous and
// annee_trimestre, and tells its hooks of what it downloaded.
class Form6 : public QDialog {
    Q_OBJECT
public:
    Form6(ServerImportMode mode, program::ModuleVariables& variables, FtpFlags& flags, PasswordStore& passwords,
          const platform::InstallationSettings& installation, const platform::Clock& clock, Form6Hooks hooks,
          QWidget* parent = nullptr);
    ~Form6() override;

    // True unless a download completed.
    bool abandon_dialogue() const { return abandon_dialogue_; }
    // The last download started was "Importe tous les KRP".
    bool import_tous() const { return import_tous_; }
    // The year folder ("20052006_2") of the last campaign download started;
    // empty when none was.
    const QString& annee_trimestre() const { return annee_trimestre_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* buildListColumn();
    QWidget* buildChoiceColumn();
    QWidget* buildReportColumn();
    void setUpForMode();
    void activate();
    bool beginCampaignDownload(bool tous);
    void importeTous();
    void importeSelection();
    void importe_national();
    void importeUneCirconscription(const QString& district);
    void runProcedure(void (Form6::*procedure)());
    void connectionFailed(const QString& message);
    void importMissing();
    void tell(const QString& title, const QString& text);
    QString startYearFolder();

    program::ModuleVariables& variables_;
    FtpFlags& flags_;
    const platform::InstallationSettings& installation_;
    const platform::Clock& clock_;
    Form6Hooks hooks_;
    FtpSession session_;
    bool national_ = false;
    bool disk_ = false;
    bool abandon_dialogue_ = true;
    bool import_tous_ = false;
    QString annee_trimestre_;
    bool firstShow_ = true;
    bool running_ = false;
    bool listed_ = false;  // the server's list stands in List1

    QWidget* content_ = nullptr;
    TransferPictogram* pictogram_ = nullptr;
    QListWidget* List1 = nullptr;
    QLabel* Label1_0 = nullptr;
    QLabel* Label4[4] = {};
    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    widgets::SchoolYearBox* years_ = nullptr;
    widgets::TrimesterOptions* trimesters_ = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command4 = nullptr;
    widgets::ImportReportList* List2 = nullptr;
    QCheckBox* Check1 = nullptr;
    QPushButton* Command5 = nullptr;
    QPlainTextEdit* Text2 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    AdvancedSettings* advanced_ = nullptr;
};

}  // namespace kestrane::exchange
