#pragma once

#include "exchange/ftp_flags.h"
#include "exchange/keychain_password_store.h"
#include "exchange/server_import_mode.h"
#include "exchange/session_password_store.h"
#include "import/descriptor.h"
#include "import/district_results.h"
#include "import/folder_choice.h"
#include "import/import_tables.h"
#include "import/work_session.h"
#include "platform/clock.h"
#include "platform/installation_settings.h"
#include "program/module_variables.h"
#include "results/results_host.h"
#include "store/data_sources.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QDialog;
class QLabel;
class QLineEdit;

namespace kestrane::analyses {
class AnalysesPane;
}  // namespace kestrane::analyses
namespace kestrane::chartstate {
class DIAG;
}  // namespace kestrane::chartstate
namespace kestrane::graph {
class Graph;
}  // namespace kestrane::graph
namespace kestrane::reports {
class Form8;
}  // namespace kestrane::reports
namespace kestrane::results {
class ResultsPane;
}  // namespace kestrane::results
namespace kestrane::campaigns {
class CampaignPane;
class OperationsPanel;
}  // namespace kestrane::campaigns

namespace kestrane::exchange {
struct NationalExportOutcome;
class VersionPane;
}  // namespace kestrane::exchange
namespace kestrane::widgets {
class BoundLabel;
class CommandGuard;
class IndexTab;
}  // namespace kestrane::widgets

namespace kestrane::shell {

class ImportPane;
class NationalPane;

// Form1: the main window, "Compilation niveau Circonscription", with its tabs.
class Form1 : public QMainWindow, public results::ResultsHost {
    Q_OBJECT
public:
    // Runs the start-up sequence in the current folder, the work folder.
    Form1(const platform::InstallationSettings& settings, platform::Clock& clock, QWidget* parent = nullptr);
    ~Form1() override;

    // The version label's text for the program's three version numbers.
    static QString versionText();

    // The Internet tab's version check (typeTrait 0) or download of the
    // national file for the schools (any other value).
    void Cherche_version_internet(int typeTrait);

    // What a command works on, the national year as the results tab shows it.
    import::WorkSession workSession();
    program::ModuleVariables& variables() { return variables_; }
    store::DataSources& dataSources() { return sources_; }
    // Selects the campaign bearing `label` (empty: no campaign selected).
    void maj_resu(const QString& label);
    // Refills the campaign list and the operation list.
    void majListView();
    void MajListOper();
    // The selected campaign as the hidden fields hold it (empty when none).
    QString selectedCampaignNumber() const;
    QString selectedCampaignDate() const;
    QString selectedCampaignLabel() const;

    QString selectedCampaign() const override { return selectedCampaignNumber(); }
    QString rep_travail() const override { return variables_.rep_travail; }
    QString rep_importe() const override { return variables_.rep_importe; }

    // Shows the server import dialog Form6, modal, in `mode`, and returns its
    // answer, whose year folder it keeps as annee_trimestre; the dialog sets
    // presence_national after a national download. A caller that lets it
    // replace the import files closes the import tables first.
    // `districtDownloaded`, when set, is called each time one district's set
    // has arrived in the import folder, the dialog still open.
    import::ServerImportAnswer montre_form6(exchange::ServerImportMode mode, std::function<void()> districtDownloaded);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Layout (form1_layout.cpp).
    void buildWindow();
    QWidget* buildImportPane();
    QWidget* buildAnalysesPane();
    QWidget* buildResultsPane();
    QWidget* buildInternetPane();
    void buildStatusBar();

    // Start-up, activation and shutdown (form1.cpp).
    void startUp();
    void testNationalMarker();
    void activation();
    void activationRefresh();
    // The one way the main window opens its own windows: `dialog` modal,
    // returning its result, or `window` modeless, brought forward when it is
    // already shown. Their closing does not refresh the main window, so the
    // selected campaign and what the tabs show stay as they were.
    int execModal(QDialog& dialog);
    void showModeless(QWidget& window);
    bool isOwnWindow(QWidget* widget) const;
    // Saves the campaign comments before shutdown; when they cannot be saved,
    // asks whether to close all the same. False: the window stays open.
    bool campaignCommentSavedOrGivenUp();

    // Tabs (form1_tabs.cpp).
    bool beforeTabSwitch(int from, int to);
    void afterTabSwitch(int index);
    void mouseOverTabs();

    // Campaigns and operations (form1_campaigns.cpp).
    void connectCampaignViews();
    void campaignClicked(const QString& label);
    void campaignLabelEdited(int row, const QString& newText);
    void operationClicked(const QString& number);
    void toolbarButton(int index);
    void nouvelle_campagne();
    void supprime_campagne();
    void supprime_operation();
    // True when CAMPAGNE has no row (or cannot be read).
    bool campaignTableEmpty();
    bool noCampaignRow();
    void showStoreError(const Status& status);
    // The database for a command that needs it; null, after telling the user,
    // while it is not open.
    std::shared_ptr<store::Database> commandDatabase();
    void setSelection(const QString& number, const QString& date, const QString& label);

    // Campaign export and import of a complete campaign (form1_export.cpp).
    void connectCampaignTransfers();
    import::FolderChoice chooseFolder(import::ChooserMode mode);
    void exporte_campagne_disquette();
    void exportSelectedCampaign();
    void importe_campagne_complete();
    void importCompleteCampaign();
    // Export of the selected campaign to the exchange server (form1_server_export.cpp).
    void exporte_campagne_internet();
    // "Export national" of the national-team pane (form1_national_export.cpp).
    void exporte_national();
    // The national export's command under the hourglass, its progress shown
    // in the pane's report line and progress bar.
    exchange::NationalExportOutcome prepareNationalResults();
    // The program update from the exchange server (form1_update.cpp).
    void mise_a_jour_programme();
    // The server import dialog and the national results (form1_server_import.cpp).
    void importe_resultats_nationaux();
    // Opens the import tables again through a work session (after attaching
    // them anew with `attach`) and shows the national year they hold; false,
    // after telling the user, when they cannot be.
    bool reopenImportTables(bool attach);
    // School import (form1_import.cpp).
    void importe_ecoles();
    void importSchools();
    // The national team's district results (form1_district_results.cpp).
    void incorpore_dans_campagne();
    // VideoSoftElastic22 and VideoSoftElastic3: district sets downloaded into
    // the selected campaign, or into the exchange tree.
    void importe_krp_dans_campagne();
    void recupere_krp_sur_disque();
    // The window's side of those commands.
    import::DistrictResultsCalls districtResultsCalls();
    // Shows the national year and, when a set was merged, the campaign again.
    void showDistrictResults(const import::WorkSession& session, const import::DistrictResultsOutcome& outcome);
    // The results report's preview (form1_report.cpp).
    void showReport();
    // The clicked chart of the results tab in the enlarged chart window.
    void showChartEnlarged(chartstate::DIAG* chart);
    // The flat sort's print page in the report preview (form1_flat_sort_print.cpp):
    // refused with a message while no criterion is current.
    void imprime_tri_plat();
    // Lays out the print page of criterion `index` in the preview's printer,
    // with `graph`'s picture, and shows its page 1.
    void maj_vsprinter(reports::Form8& preview, int index, const QString& supl_titre, const QString& titre,
                       const graph::Graph& graph);

    platform::InstallationSettings settings_;
    platform::Clock& clock_;
    program::ModuleVariables variables_;
    store::DataSources sources_;
    import::ImportTables importTables_;
    std::vector<std::unique_ptr<widgets::BoundLabel>> boundLabels_;
    bool activatedOnce_ = false;
    // A modal window of the program was shown: its closing activates the
    // window without refreshing it.
    bool saute_activation = false;
    // The start-up already told that the database cannot be opened.
    bool databaseFailureShown_ = false;
    import::DescriptorTables descriptorTables_;
    widgets::CommandGuard* commandGuard_ = nullptr;
    exchange::FtpFlags ftpFlags_;
    exchange::KeychainPasswordStore keyring_;
    exchange::SessionPasswordStore passwords_{keyring_};

    widgets::IndexTab* VideoSoftIndexTab1 = nullptr;
    widgets::IndexTab* VideoSoftIndexTab4 = nullptr;
    campaigns::CampaignPane* campaignPane_ = nullptr;
    campaigns::OperationsPanel* operationsPanel_ = nullptr;
    ImportPane* importPane_ = nullptr;
    NationalPane* nationalPane_ = nullptr;
    analyses::AnalysesPane* analysesPane_ = nullptr;
    results::ResultsPane* resultsPane_ = nullptr;
    exchange::VersionPane* versionPane_ = nullptr;
    QLineEdit* Text1[3] = {};
    QLabel* StatusBar1Panel1 = nullptr;
    QLabel* StatusBar1Panel2 = nullptr;
    QLabel* Label36 = nullptr;
};

}  // namespace kestrane::shell
