/*
 * Runs the main window from start-up through each activation to shutdown. startUp sets the work
 * folder and the paths built on it, then starts the work database. The first showEvent calls
 * activation(); later the application-wide event filter does so when another window of the program
 * closes. activation() leads to activationRefresh, which opens the database and import tables
 * again and rebuilds the selection and the lists, unless saute_activation asks to skip it once.
 * closeEvent settles the campaign comments before it closes the data sources.
 */
#include "shell/form1.h"

#include "analyses/analyses_pane.h"
#include "campaigns/campaign_lists.h"
#include "campaigns/campaign_pane.h"
#include "import/national_marker.h"
#include "platform/common_helpers.h"
#include "platform/nocase_files.h"
#include "results/results_pane.h"
#include "shell/import_pane.h"
#include "shell/national_pane.h"
#include "shell/version.h"
#include "store/compaction.h"
#include "store/import_files.h"
#include "store/recordset.h"
#include "widgets/bound_label.h"
#include "widgets/command_guard.h"
#include "widgets/import_report_list.h"
#include "widgets/index_tab.h"
#include "widgets/message_box.h"
#include "widgets/mouse_pointer.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

#include <utility>

namespace kestrane::shell {

namespace {

// Set on a window shown by showModeless: its closing leaves the main window
// as it is.
constexpr char kClosesQuietly[] = "kestraneClosesQuietly";

}  // namespace

// importTables_ is built from sources_ and variables_, which the class declares before it and so
// are constructed first. The connections need the widgets made by buildWindow, and startUp comes
// last because it changes tabs and captions.
Form1::Form1(const platform::InstallationSettings& settings, platform::Clock& clock, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint),
      settings_(settings),
      clock_(clock),
      importTables_(sources_, variables_, [this](const QString& title, const QString& text) {
          widgets::MsgBox(this, title, text, widgets::MsgIcon::Information);
      }) {
    commandGuard_ = new widgets::CommandGuard(this);
    buildWindow();
    connectCampaignViews();
    connectCampaignTransfers();
    connect(VideoSoftIndexTab1, &widgets::IndexTab::switched, this, &Form1::afterTabSwitch);
    connect(VideoSoftIndexTab1, &widgets::IndexTab::mouseMovedOverTabs, this, &Form1::mouseOverTabs);
    VideoSoftIndexTab1->setSwitchGuard([this](int from, int to) { return beforeTabSwitch(from, to); });
    qApp->installEventFilter(this);
    startUp();
}

Form1::~Form1() {
    // Removed first, so that widgets hidden during the teardown no longer reach eventFilter.
    qApp->removeEventFilter(this);
    // The panes hold controls bound to the data sources: they go first.
    for (const auto& label : boundLabels_) {
        sources_.get(store::SourceId::VIEW_OPER).unbind(label.get());
    }
    // takeCentralWidget hands over ownership, hence the delete. It happens here because sources_
    // is a member and is still alive until this body ends.
    delete takeCentralWidget();
}

QString Form1::versionText() {
    return QStringLiteral("Version %1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionPatch);
}

void Form1::startUp() {
    widgets::MousePointer hourglass(widgets::PointerShape::Hourglass);
    QDir().mkpath(settings_.exchange_folder);
    VideoSoftIndexTab1->setCurrentIndex(0);
    // Set before the steps below, which all derive their paths from it.
    variables_.rep_travail = platform::withTrailingSlash(QDir::currentPath());
    variables_.rep_importe = variables_.rep_travail + QStringLiteral("importe/");
    QDir(variables_.rep_travail).mkdir(QStringLiteral("Dezip"));
    variables_.presence_national = platform::existsNoCase(variables_.rep_importe, QStringLiteral("NATIONAL.DBF"));
    resultsPane_->setNationalPresent(variables_.presence_national);
    testNationalMarker();
    const store::DatabaseStartup database = store::startWorkDatabase(variables_.rep_travail);
    if (!database.usable) {
        // The first activation would only say again that it cannot be opened.
        databaseFailureShown_ = true;
        showStoreError(database.usable);
    } else if (!database.notice.isEmpty()) {
        widgets::MsgBox(this, QStringLiteral("ATTENTION"), database.notice, widgets::MsgIcon::Exclamation);
    }
    store::init_appli(variables_.rep_travail);
}

void Form1::testNationalMarker() {
    const import::NationalMarker marker = import::readNationalMarker(variables_.rep_travail, settings_);
    if (marker == import::NationalMarker::Absent) {
        // This caption has no "&Internet" title, and VideoSoftIndexTab4 keeps the caption it had.
        VideoSoftIndexTab1->setCaption(QStringLiteral("&Sélection campagne|&Import données|&Analyses|&Rapports"));
    } else if (marker == import::NationalMarker::NationalTeam) {
        VideoSoftIndexTab4->setCaption(QStringLiteral("Etat des Imports INTERNET|National"));
    } else {
        VideoSoftIndexTab4->setCaption(QStringLiteral("Etat des Imports INTERNET"));
    }
    // The national-team page itself shows and hides with its tab: shown by
    // hand, it would be drawn over the first page of the "&Internet" tab.
    nationalPane_->setNationalTeam(marker == import::NationalMarker::NationalTeam);
}

void Form1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Qt also sends a show event when a minimized window is restored; the flag keeps those from
    // refreshing again.
    if (!activatedOnce_) {
        activatedOnce_ = true;
        activation();
    }
}

bool Form1::isOwnWindow(QWidget* widget) const {
    // A window counts as the program's own by its object name, so a new one must be named
    // "Form..." for its closing to refresh the main window and for closeEvent to close it.
    return widget && widget != this && widget->isWindow() && widget->objectName().startsWith(u"Form") &&
           !qobject_cast<QMessageBox*>(widget) && !qobject_cast<QInputDialog*>(widget);
}

// The main window becomes active again when one of the program's own windows
// closes and no other of them stays open; messages and other applications
// leave it alone.
bool Form1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Hide) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (isOwnWindow(widget) && !widget->property(kClosesQuietly).toBool()) {
            // The window being hidden may still be reported as the active modal one, so it does
            // not count as an obstacle; a different modal window does.
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal == widget || modal == this) {
                activation();
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void Form1::activation() {
    if (saute_activation) {
        // Cleared on use: one skipped activation for each time it was set.
        saute_activation = false;
        return;
    }
    activationRefresh();
}

int Form1::execModal(QDialog& dialog) {
    // Set before exec(), because the dialog hides, and eventFilter calls activation(), before
    // exec() returns. The dialog needs an object name starting with "Form"; otherwise nothing
    // clears the flag here and a later activation is skipped instead.
    saute_activation = true;
    return dialog.exec();
}

void Form1::showModeless(QWidget& window) {
    // Set before the window can be hidden, since eventFilter reads it at that moment.
    window.setProperty(kClosesQuietly, true);
    window.show();
    window.raise();
    window.activateWindow();
}

void Form1::activationRefresh() {
    widgets::MousePointer hourglass(widgets::PointerShape::Hourglass);
    // Kept for the comparison below, as maj_resu overwrites the field it comes from.
    const QString selected = selectedCampaignNumber();
    import::WorkSession session = workSession();
    // The import tables are linked before they are opened; a failed link ends the callback with
    // its own status, and open_dbf is not tried.
    const Status opened = sources_.open_bdd(variables_.rep_travail, [&session] {
        if (Status linked = session.importTables.init_liaison(); !linked) {
            return linked;
        }
        return session.open_dbf();
    });
    resultsPane_->setNationalYear(session.nationalYear);
    // The exchange is reached on a failure alone: the one start-up has already told is passed over
    // and clears the flag, and the next is shown.
    if (!opened && !std::exchange(databaseFailureShown_, false)) {
        showStoreError(opened);
    }
    // The database opened anew is on its first campaign: the campaign
    // selected stays so while it exists.
    store::Recordset* campaignRows = sources_.get(store::SourceId::CAMPAGNE).recordset();
    // Read while the recordset still stands where the opening left it, before the former number is
    // looked up.
    const QString first = campaigns::currentCampaignLabel(campaignRows);
    const QString kept = campaigns::campaignLabel(campaignRows, selected);
    // If number 3 was selected and its row is gone, kept is empty and the first campaign is
    // selected; the numbers then differ and campagne_modifiee is set below.
    maj_resu(kept.isEmpty() ? first : kept);
    if (selectedCampaignNumber() != selected) {
        variables_.campagne_modifiee = true;
    }
    analysesPane_->activationRefresh();
    majListView();
    campaignPane_->setLabelEditing(true);
    // Comes after maj_resu, which filters the views by campaign number before the operations are
    // read.
    MajListOper();
}

void Form1::closeEvent(QCloseEvent* event) {
    // A true answer keeps the window open for now; nothing has been saved or closed yet.
    if (commandGuard_->deferClose()) {
        event->ignore();
        return;
    }
    if (!campaignCommentSavedOrGivenUp()) {
        event->ignore();
        return;
    }
    // The only edits a data source holds are the campaign comments, whose
    // failure to be saved the user has just been told of.
    static_cast<void>(sources_.close_bdd(variables_.presence_national));
    // Windows shown by showModeless carry kClosesQuietly, so closing them here does not run
    // activation(), which would open the database again.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (isOwnWindow(window)) {
            window->close();
        }
    }
    event->accept();
}

// Returns true both when the edits are saved and when the user accepts losing them. No is the
// default answer, so a hasty Enter keeps the window open.
bool Form1::campaignCommentSavedOrGivenUp() {
    const Status saved = sources_.get(store::SourceId::CAMPAGNE).saveBoundEdits();
    if (saved) {
        return true;
    }
    return widgets::MsgBox(this, QStringLiteral("ATTENTION"),
                           QStringLiteral("Le commentaire de la campagne n'a pas pu être enregistré.\n%1\n\n"
                                          "Voulez-vous fermer Kestrane quand même ? Le commentaire sera perdu.\n"
                                          "Répondez Non pour le copier avant de fermer.")
                               .arg(saved.message()),
                           widgets::MsgIcon::Exclamation, widgets::MsgButtons::YesNo,
                           widgets::MsgAnswer::No) == widgets::MsgAnswer::Yes;
}

// Made anew at each call, with the year the results pane shows at that moment. activationRefresh
// passes the session's year back to the pane after the opening.
kestrane::import::WorkSession Form1::workSession() {
    return {variables_, sources_, importTables_, settings_, resultsPane_->nationalYear()};
}

// Text1 holds number, date and label in that order, as setSelection fills it.
QString Form1::selectedCampaignNumber() const { return Text1[0]->text(); }

QString Form1::selectedCampaignDate() const { return Text1[1]->text(); }

QString Form1::selectedCampaignLabel() const { return Text1[2]->text(); }

}  // namespace kestrane::shell
