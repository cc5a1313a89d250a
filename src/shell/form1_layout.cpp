// The main window's controls: tab panes, hidden campaign fields, status bar.
#include "shell/form1.h"

#include "analyses/analyses_pane.h"
#include "campaigns/campaign_pane.h"
#include "campaigns/operations_panel.h"
#include "chartstate/diag/diag.h"
#include "exchange/version_pane.h"
#include "results/result_record_writer.h"
#include "results/results_pane.h"
#include "shell/import_pane.h"
#include "shell/national_pane.h"
#include "widgets/command_guard.h"
#include "widgets/import_report_list.h"
#include "widgets/index_tab.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace kestrane::shell {

namespace {

// Builds the main window once: five panes in the main tab set, a version label below it, and the
// status bar. Each build method creates a pane, stores it in a member for the other methods of
// Form1, and connects its signals to the command methods. Panes that start procedures or dialogs
// of their own receive callbacks, so that these go through commandGuard_ and the window's modal
// runner. The objects used directly here, such as commandGuard_ and sources_, must exist before
// buildWindow() is called.
constexpr QSize kWindowSize(800, 600);

// Captions are separated by "|" and follow the order of the panes in buildWindow(). The tab guards
// use the same positions: 2 is analyses, 3 the reports and 4 the Internet tab, so a new pane in
// the middle would shift them.
const QString kMainTabs = QStringLiteral("&Sélection campagne|&Import données|&Analyses|&Rapports|&Internet");

// The object name lets the label be found by name through Qt; the parent owns and deletes it.
QLabel* namedLabel(const QString& name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

}  // namespace

void Form1::buildWindow() {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Compilation niveau Circonscription"));
    setFixedSize(kWindowSize);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    VideoSoftIndexTab1 = new widgets::IndexTab(QStringLiteral("VideoSoftIndexTab1"), central);
    campaignPane_ = new campaigns::CampaignPane;
    // The braces evaluate from left to right, so the panes are built in tab order. A change of
    // order here must be matched in kMainTabs and in the tab guards.
    QWidget* panes[] = {campaignPane_, buildImportPane(), buildAnalysesPane(), buildResultsPane(), buildInternetPane()};
    for (int index = 0; index < 5; ++index) {
        panes[index]->setObjectName(QStringLiteral("VideoSoftElastic1_%1").arg(index));
        VideoSoftIndexTab1->addPane(panes[index]);
    }
    VideoSoftIndexTab1->setCaption(kMainTabs);
    layout->addWidget(VideoSoftIndexTab1);

    // These fields are never shown or put in the layout; they hold values of the campaign as text.
    // The campaign export reads fields 0 and 2, and the tab guard takes a number below 1 in field
    // 0 to mean that there is no campaign.
    for (int index = 0; index < 3; ++index) {
        Text1[index] = new QLineEdit(central);
        Text1[index]->setObjectName(QStringLiteral("Text1_%1").arg(index));
        Text1[index]->hide();
    }
    Label36 = namedLabel(QStringLiteral("Label36"), versionText(), central);
    layout->addWidget(Label36, 0, Qt::AlignRight);
    // The main window takes ownership of the central widget, and with it of the tab set, the
    // hidden fields and the label.
    setCentralWidget(central);
    buildStatusBar();
}

QWidget* Form1::buildImportPane() {
    importPane_ = new ImportPane;
    // The operations panel belongs to the import pane; this member is just a shortcut to it.
    operationsPanel_ = importPane_->operations();
    // The date, like the work folder below, is read at each click, so a window left open past
    // midnight prints the new date.
    connect(importPane_, &ImportPane::printReportClicked, this,
            [this] { importPane_->report()->printOnDefaultPrinter(clock_.today()); });
    connect(importPane_, &ImportPane::printReportToFileClicked, this,
            [this] { importPane_->report()->printToPdfFile(variables_.rep_travail, clock_.today()); });
    importPane_->schoolImportButton()->setEnabled(true);
    connect(importPane_->schoolImportButton(), &QPushButton::clicked, this, &Form1::importe_ecoles);
    return importPane_;
}

QWidget* Form1::buildAnalysesPane() {
    // The campaign number is passed as a function, so the pane gets the campaign selected at the
    // time of the call rather than the one at construction.
    analysesPane_ = new analyses::AnalysesPane(variables_, sources_.get(store::SourceId::RQU_LIBRE),
                                               [this] { return selectedCampaignNumber(); });
    // The pane's procedures run through the window's own guard, which they share with the import
    // and export commands.
    analysesPane_->setGuard([this](const std::function<void()>& procedure) { commandGuard_->run(procedure); });
    analysesPane_->setModalRunner([this](QDialog& dialog) { return execModal(dialog); });
    analysesPane_->setModelessRunner([this](QWidget& window) { showModeless(window); });
    connect(analysesPane_, &analyses::AnalysesPane::printPageRequested, this, &Form1::imprime_tri_plat);
    return analysesPane_;
}

QWidget* Form1::buildResultsPane() {
    resultsPane_ = new results::ResultsPane(*this, sources_.get(store::SourceId::RQU_LIBRE),
                                            sources_.get(store::SourceId::CAMPAGNE));
    resultsPane_->setReportAvailable(true);
    connect(resultsPane_, &results::ResultsPane::reportRequested, this, &Form1::showReport);
    connect(resultsPane_, &results::ResultsPane::chartClicked, this, &Form1::showChartEnlarged);
    // The national import is offered on the results pane, but its code works on the import tables
    // and the server dialog.
    connect(resultsPane_, &results::ResultsPane::nationalImportRequested, this, &Form1::importe_resultats_nationaux);
    return resultsPane_;
}

QWidget* Form1::buildInternetPane() {
    auto* pane = new QWidget;
    VideoSoftIndexTab4 = new widgets::IndexTab(QStringLiteral("VideoSoftIndexTab4"), pane);
    versionPane_ = new exchange::VersionPane(variables_, ftpFlags_, passwords_, settings_);
    versionPane_->setGuard([this](const std::function<void()>& procedure) { commandGuard_->run(procedure); });
    // The abandon button is exempted from the guard that wraps the version pane's procedures. The
    // guard is used at once here, not in a later callback, so it must already exist.
    commandGuard_->exempt(versionPane_->abandonButton());
    VideoSoftIndexTab4->addPane(versionPane_);

    nationalPane_ = new NationalPane;
    connect(nationalPane_, &NationalPane::nationalExportClicked, this, &Form1::exporte_national);
    connect(nationalPane_, &NationalPane::districtResultsImportClicked, this, &Form1::importe_krp_dans_campagne);
    connect(nationalPane_, &NationalPane::districtResultsRecoveryClicked, this, &Form1::recupere_krp_sur_disque);
    // The four commands of this pane are connected straight to methods that enter the guard
    // themselves, so the pane needs no guard of its own.
    connect(nationalPane_, &NationalPane::incorporationClicked, this, &Form1::incorpore_dans_campagne);
    VideoSoftIndexTab4->addPane(nationalPane_);
    VideoSoftIndexTab4->setCaption(QStringLiteral("Etat des Imports INTERNET"));

    auto* layout = new QVBoxLayout(pane);
    layout->addWidget(VideoSoftIndexTab4);
    return pane;
}

void Form1::buildStatusBar() {
    auto* bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("StatusBar1"));
    // The window has a fixed size, so a grip would have nothing to resize.
    bar->setSizeGripEnabled(false);
    // This text is more than decoration: the flat sort page and the results report take it as
    // their campaign heading.
    StatusBar1Panel1 = namedLabel(QStringLiteral("StatusBar1_1"), QStringLiteral("Pas de campagne"), bar);
    StatusBar1Panel2 = namedLabel(QStringLiteral("StatusBar1_2"), QString(), bar);
    // Equal stretch factors divide the bar evenly between the two panels.
    bar->addWidget(StatusBar1Panel1, 1);
    bar->addWidget(StatusBar1Panel2, 1);
    setStatusBar(bar);
}

}  // namespace kestrane::shell
