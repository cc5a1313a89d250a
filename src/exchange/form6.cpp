/*
 * Runs the dialog that fetches results from the server, for one district, all districts or the
 * nation. The first showing starts activate, which connects and lists the server's folders into
 * List1; the two buttons stay disabled until that has worked. Each button goes through
 * runProcedure, which lets one procedure run at a time, then beginCampaignDownload, which diverts
 * to the national download when that mode is set. Two mode flags, national_ and disk_, decide what
 * is listed and where files land. Outcomes reach the rest of the program through hooks_.
 */
#include "exchange/form6.h"

#include "exchange/advanced_settings.h"
#include "exchange/clear_connection_question.h"
#include "exchange/downloaded_sets.h"
#include "exchange/server_import.h"
#include "exchange/server_layout.h"
#include "exchange/transfer_pictogram.h"
#include "widgets/import_report_list.h"
#include "widgets/message_box.h"
#include "widgets/mouse_pointer.h"
#include "widgets/named.h"
#include "widgets/school_year_box.h"
#include "widgets/trimester_options.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <optional>

namespace kestrane::exchange {

using widgets::named;

namespace {

constexpr int kWidth = 780;
// The dialog's height, in twips, with its advanced settings hidden and shown.
constexpr int kCompactTwips = 6060;
// The difference is the height of the advanced area: 7320 - 6060 = 1260 twips, or 84 pixels.
constexpr int kExtendedTwips = 7320;
// An inch has 1440 twips, and 1440 / 96 = 15.
constexpr int kTwipsPerPixel = 15;  // at 96 dpi
// Also serves as a marker: tell compares titles with it to choose the icon.
const QString kAttention = QStringLiteral("ATTENTION");

// The caption counts from 1 and the object name from 0: index 2 shows "3" and is named Label4_2.
QLabel* stepNumber(int index, QWidget* parent) {
    auto* label = named(new QLabel(QString::number(index + 1), parent), QStringLiteral("Label4_%1").arg(index));
    label->setStyleSheet(QStringLiteral("font-weight: bold;"));
    return label;
}

}  // namespace

Form6::Form6(ServerImportMode mode, program::ModuleVariables& variables, FtpFlags& flags, PasswordStore& passwords,
             const platform::InstallationSettings& installation, const platform::Clock& clock, Form6Hooks hooks,
             QWidget* parent)
    : QDialog(parent),
      variables_(variables),
      flags_(flags),
      installation_(installation),
      clock_(clock),
      hooks_(std::move(hooks)),
      session_(FtpWindow::Form6, flags, FtpServerAccess::fromInstallation(installation)),
      national_(mode.mode_national),
      disk_(mode.mode_disque) {
    setObjectName(QStringLiteral("Form6"));
    setWindowTitle(QStringLiteral("Export Internet"));
    // 6060 / 15 = 404 pixels.
    const int compact = kCompactTwips / kTwipsPerPixel;
    advanced_ = new AdvancedSettings(2, variables.rep_travail, passwords, installation, this);
    // 7320 / 15 - 404 = 84 pixels, so the content and the shown area together reach the full 488.
    advanced_->setFixedSize(kWidth, kExtendedTwips / kTwipsPerPixel - compact);
    content_ = new QWidget(this);
    content_->setFixedSize(kWidth, compact);
    auto* columns = new QHBoxLayout;
    columns->addWidget(buildListColumn(), 1);
    columns->addWidget(buildChoiceColumn(), 1);
    columns->addWidget(buildReportColumn(), 2);
    auto* layout = new QVBoxLayout(content_);
    layout->addLayout(columns, 1);

    auto* status = named(new QGroupBox(QStringLiteral("Status de l'import"), content_), QStringLiteral("Frame3"));
    Text2 = named(new QPlainTextEdit(status), QStringLiteral("Text2"));
    Text2->setReadOnly(true);
    Text2->setFixedHeight(48);
    ProgressBar1 = named(new QProgressBar(status), QStringLiteral("ProgressBar1"));
    ProgressBar1->setValue(0);
    auto* statusLayout = new QVBoxLayout(status);
    statusLayout->addWidget(Text2);
    statusLayout->addWidget(ProgressBar1);
    pictogram_ = new TransferPictogram(FtpWindow::Form6, flags_, content_);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(status, 1);
    auto* side = new QVBoxLayout;
    side->addWidget(pictogram_);
    side->addWidget(advanced_->showButton());
    bottom->addLayout(side);
    layout->addLayout(bottom);

    auto* whole = new QVBoxLayout(this);
    whole->setContentsMargins(0, 0, 0, 0);
    // With no margins or spacing, the dialog's height is exactly the sum of its two fixed-size
    // parts.
    whole->setSpacing(0);
    whole->addWidget(content_);
    whole->addWidget(advanced_);
    whole->setSizeConstraint(QLayout::SetFixedSize);

    connect(&session_, &FtpSession::erreur, this, &Form6::connectionFailed);
    session_.setClearConnectionQuestion([this](const QString& server) { return askClearConnection(this, server); });
    connect(&session_, &FtpSession::texteListeChanged, Text2, &QPlainTextEdit::setPlainText);
    // Each signal carries the whole list, so the old entries are cleared before the new ones are
    // added.
    connect(&session_, &FtpSession::nomsRepertoiresChanged, this, [this](const QStringList& names) {
        List1->clear();
        List1->addItems(names);
    });
    // Comes last because it writes to controls from all three columns and to the status box.
    setUpForMode();
}

Form6::~Form6() = default;

QWidget* Form6::buildListColumn() {
    auto* column = new QWidget(content_);
    auto* layout = new QGridLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    Label4[0] = stepNumber(0, column);
    Label1_0 = named(new QLabel(column), QStringLiteral("Label1_0"));
    List1 = named(new QListWidget(column), QStringLiteral("List1"));
    layout->addWidget(Label4[0], 0, 0);
    layout->addWidget(Label1_0, 0, 1);
    layout->addWidget(List1, 1, 0, 1, 2);
    return column;
}

// Builds steps 2 to 4: year, trimester and the two import buttons. Both buttons pass a member
// function to runProcedure and never call it directly, which keeps the guard against overlapping
// procedures in one place.
QWidget* Form6::buildChoiceColumn() {
    auto* column = new QWidget(content_);
    auto* layout = new QGridLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    Frame2 = named(new QGroupBox(QStringLiteral("Année d'import"), column), QStringLiteral("Frame2"));
    years_ = new widgets::SchoolYearBox(Frame2, new QHBoxLayout(Frame2));

    Frame1 = named(new QGroupBox(QStringLiteral("Trimestre à importer"), column), QStringLiteral("Frame1"));
    trimesters_ = new widgets::TrimesterOptions(Frame1, new QVBoxLayout(Frame1));

    Command1 = named(new QPushButton(QStringLiteral("Importe tous les KRP"), column), QStringLiteral("Command1"));
    Command4 = named(new QPushButton(QStringLiteral("Importe l'KRP sélectionné"), column), QStringLiteral("Command4"));
    connect(Command1, &QPushButton::clicked, this, [this] { runProcedure(&Form6::importeTous); });
    connect(Command4, &QPushButton::clicked, this, [this] { runProcedure(&Form6::importeSelection); });
    // Label4[0] belongs to the list column; this loop makes the other three.
    for (int i = 1; i < 4; ++i) {
        Label4[i] = stepNumber(i, column);
    }
    layout->addWidget(Label4[1], 0, 0, Qt::AlignTop);
    layout->addWidget(Frame2, 0, 1);
    layout->addWidget(Label4[2], 1, 0, Qt::AlignTop);
    layout->addWidget(Frame1, 1, 1);
    layout->addWidget(Label4[3], 2, 0, Qt::AlignTop);
    layout->addWidget(Command1, 2, 1);
    layout->addWidget(Command4, 3, 1);
    layout->setRowStretch(4, 1);
    return column;
}

QWidget* Form6::buildReportColumn() {
    auto* frame = named(new QGroupBox(QStringLiteral("Compte rendu de l'import"), content_), QStringLiteral("Frame4"));
    List2 = new widgets::ImportReportList(frame);
    List2->setObjectName(QStringLiteral("List2"));
    List2->setStyleSheet(QString());
    List2->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    Check1 = named(new QCheckBox(QStringLiteral("Pas de boîtes de message"), frame), QStringLiteral("Check1"));
    Check1->setChecked(true);
    Command5 = named(new QPushButton(QStringLiteral("Imprime le Compte-rendu"), frame), QStringLiteral("Command5"));
    // The date is read from the clock at each click, so a report printed after midnight carries
    // the new day.
    connect(Command5, &QPushButton::clicked, this, [this] { List2->printOnDefaultPrinter(clock_.today()); });
    auto* layout = new QVBoxLayout(frame);
    layout->addWidget(List2, 1);
    auto* row = new QHBoxLayout;
    row->addWidget(Check1);
    row->addStretch();
    row->addWidget(Command5);
    layout->addLayout(row);
    return frame;
}

// Adapts the finished controls to the two mode flags. The national download needs only a year from
// the list, so the year box, the trimester box and the button for all districts are hidden.
void Form6::setUpForMode() {
    // Stays true until a download has run to its end, and is set back to true when another one
    // starts.
    abandon_dialogue_ = true;
    setWindowTitle(disk_ ? QStringLiteral("Import depuis Internet sur disque Dur")
                         : QStringLiteral("Import depuis Internet dans campagne en cours"));
    Command1->setEnabled(false);
    Command4->setEnabled(false);
    // With steps 2 and 3 hidden in national mode, the import button becomes step 2.
    Label4[3]->setText(national_ ? QStringLiteral("2") : QStringLiteral("4"));
    // The casts give the initializer list the single element type that its deduction requires.
    for (QWidget* control :
         {static_cast<QWidget*>(Command1), static_cast<QWidget*>(Frame1), static_cast<QWidget*>(Frame2),
          static_cast<QWidget*>(Label4[1]), static_cast<QWidget*>(Label4[2])}) {
        control->setVisible(!national_);
    }
    Label1_0->setText(national_ ? QStringLiteral("Liste des années disponibles")
                                : QStringLiteral("Liste des Circonscriptions"));
    Text2->setPlainText(national_ ? QStringLiteral("Récupération de la liste années disponibles")
                                  : QStringLiteral("Récupération de la liste des circonscriptions"));
    // No change callback is needed here: startYearFolder reads the year from the box when a
    // download starts.
    years_->openOn(clock_.today(), variables_.decalage_annee);
    advanced_->charge();
}

void Form6::tell(const QString& title, const QString& text) {
    // A box titled ATTENTION gets the exclamation icon; with another title it has none.
    widgets::MsgBox(this, title, text, title == kAttention ? widgets::MsgIcon::Exclamation : widgets::MsgIcon::None);
}

void Form6::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Tests and clears the flag in one step, so later show events do not list the server again.
    if (std::exchange(firstShow_, false)) {
        // Deferred to the event loop so that the show event returns before the connection and the
        // listing begin.
        QTimer::singleShot(0, this, [this] { runProcedure(&Form6::activate); });
    }
}

// While one procedure waits on the server, the buttons start no other; once
// the server was listed, they are enabled again after each procedure.
void Form6::runProcedure(void (Form6::*procedure)()) {
    // Events can run while a procedure waits on the server, so a click or timer may arrive here
    // again; that second call is dropped, not queued.
    if (running_) {
        return;
    }
    running_ = true;
    Command1->setEnabled(false);
    Command4->setEnabled(false);
    (this->*procedure)();
    running_ = false;
    // When the listing failed, listed_ is still false and both buttons stay disabled, since there
    // is nothing to choose from.
    Command1->setEnabled(listed_);
    Command4->setEnabled(listed_);
}

// Connects and fills List1, through the session's nomsRepertoiresChanged signal. Each early return
// leaves listed_ false, and with it the import buttons disabled.
void Form6::activate() {
    flags_.phase_transfert = 1;
    pictogram_->start();
    std::optional<widgets::MousePointer> busy(std::in_place, widgets::PointerShape::ArrowWithHourglass);
    advanced_->ouvreConnexion(session_);
    const ServerImportEnd listed = listeServeur(session_, national_);
    if (listed == ServerImportEnd::ImportMissing) {
        // Reset by hand because the message box opens before this scope ends and would otherwise
        // show under the hourglass.
        busy.reset();
        importMissing();
        return;
    }
    // The listing was cut short. The status text stays as it is, and a session error is told by
    // connectionFailed.
    if (listed != ServerImportEnd::Done) {
        return;
    }
    Command4->setText(national_ ? QStringLiteral("Importe l'année sélectionné")
                                : QStringLiteral("Importe l'KRP sélectionné"));
    Text2->setPlainText(national_ ? QStringLiteral("Sélectionnez l'année du résultat national à importer ...")
                                  : QStringLiteral("Sélectionnez la circonscription, l'année et le trimestre ..."));
    busy.reset();
    // runProcedure reads this as soon as activate returns and enables the buttons from it.
    listed_ = true;
    flags_.phase_transfert = 2;
}

void Form6::importMissing() {
    tell(kAttention, QStringLiteral("Le répertoire d'importation n'existe pas.\nL'importation est impossible !"));
    close();
}

// The year folder of the chosen year and trimester, kept as the one of the
// last download started.
QString Form6::startYearFolder() {
    annee_trimestre_ = yearFolderName(years_->schoolYear(), trimesters_->chosen());
    return annee_trimestre_;
}

// The start of both buttons: in national mode the national download runs
// instead; a campaign download needs a trimester.
bool Form6::beginCampaignDownload(bool tous) {
    import_tous_ = tous;
    flags_.phase_transfert = 3;
    if (national_) {
        // The whole national download happens inside this call; the false that follows tells the
        // button's procedure that nothing is left to do.
        importe_national();
        return false;
    }
    // Zero means that no trimester is selected, so no year folder could be named.
    if (trimesters_->chosen() == 0) {
        tell(kAttention, QStringLiteral("Vous devez sélectionner le trimestre d'exportation !"));
        abandon_dialogue_ = true;
        return false;
    }
    return true;
}

// Downloads the chosen trimester of every listed district into the exchange tree, whatever disk_
// says. A district that cannot be stored does not end the run: it is reported, collected in
// notTaken and named at the end.
void Form6::importeTous() {
    if (!beginCampaignDownload(true)) {
        return;
    }
    abandon_dialogue_ = true;
    std::optional<widgets::MousePointer> busy(std::in_place, widgets::PointerShape::ArrowWithHourglass);
    const ExchangeFolder exchange(installation_.exchange_folder);
    // Joined without a separator, so this relies on root() ending in '/'. mkpath also succeeds
    // when the folder already exists.
    QDir().mkpath(exchange.root() + QStringLiteral("ResuKRP"));
    ProgressBar1->setValue(0);
    List2->clear();
    List2->setEnabled(false);
    const QDateTime now = clock_.now();
    const QLocale locale;
    List2->trace(QStringLiteral("Le ") + locale.toString(now.date(), QLocale::LongFormat) + QStringLiteral(" à ") +
                 locale.toString(now.time(), QStringLiteral("HH:mm:ss")));
    advanced_->ouvreConnexion(session_);
    // The names are copied first because the transfer below uses the same session, whose signal
    // can clear and refill List1.
    QStringList districts;
    for (int row = 0; row < List1->count(); ++row) {
        districts << List1->item(row)->text();
    }
    // With a minimum and maximum of 0, QProgressBar shows an endless busy animation; the lower
    // bound of 1 avoids that for an empty list.
    ProgressBar1->setMaximum(qMax(1, int(districts.size())));
    // These callbacks are how importeTousKrp reaches the dialog; it is given no control of its own
    // to write to.
    AllDistrictsSteps steps;
    steps.status = [this](const QString& text) { Text2->setPlainText(text); };
    steps.reportLine = [this](const QString& line) {
        List2->trace(line);
        // Making the newest line current scrolls the report down to it.
        List2->setCurrentRow(List2->count() - 1);
    };
    steps.districtNotTaken = [this](const QString& message) {
        // Read for each district, so ticking or clearing the box during the run counts from the
        // next failure on.
        if (!Check1->isChecked()) {
            // The hourglass of the whole run is still set; the arrow covers it only while this
            // message is open.
            const widgets::MousePointer arrow(widgets::PointerShape::Arrow);
            tell(kAttention, message);
        }
    };
    steps.advance = [this] { ProgressBar1->setValue(ProgressBar1->value() + 1); };
    // startYearFolder also records the name in annee_trimestre_ as the download starts.
    const AllDistrictsOutcome outcome = importeTousKrp(session_, flags_, districts, startYearFolder(), exchange, steps);
    busy.reset();
    if (outcome.end == ServerImportEnd::ImportMissing) {
        importMissing();
        return;
    }
    if (outcome.end != ServerImportEnd::Done) {
        return;
    }
    ProgressBar1->setValue(0);
    flags_.phase_transfert = 4;
    hooks_.trace(QStringLiteral("Fin de la procédure !"));
    // Done means that the run reached its end, not that each district was stored, so notTaken
    // decides between the two messages.
    if (outcome.notTaken.isEmpty()) {
        tell(QStringLiteral("Message"), QStringLiteral("La procédure d'importation s'est déroulée avec succès !"));
    } else {
        tell(kAttention, QStringLiteral("Les résultats de ces circonscriptions n'ont pas pu être enregistrés : %1.\n"
                                        "Voir le compte-rendu de l'import.")
                             .arg(outcome.notTaken.join(QStringLiteral(", "))));
    }
    List2->setEnabled(true);
    abandon_dialogue_ = false;
}

void Form6::importeSelection() {
    if (!beginCampaignDownload(false)) {
        return;
    }
    const QListWidgetItem* selected = List1->currentItem();
    // The current item can be one that is no longer selected. That case gives an empty name, which
    // takes the same check as an unfit one.
    const QString district = selected && selected->isSelected() ? selected->text().trimmed() : QString();
    if (!isSafeListedName(district)) {
        tell(kAttention, QStringLiteral("Vous devez sélectionner une circonscription dans la liste à gauche !"));
        abandon_dialogue_ = true;
        return;
    }
    importeUneCirconscription(district);
}

// Downloads one district's set and sorts out what follows. Missing data or a file that was not
// kept leaves the dialog open for another choice, whereas a missing import folder on the server
// closes it.
void Form6::importeUneCirconscription(const QString& district) {
    abandon_dialogue_ = true;
    const QString folder = startYearFolder();
    const ExchangeFolder exchange(installation_.exchange_folder);
    // On disk the set gets its own folder in the exchange tree; otherwise it goes straight into
    // the import folder of the current campaign.
    const QString destination = disk_ ? exchange.resuKrpYear(district, folder) : variables_.rep_importe;
    std::optional<widgets::MousePointer> busy(std::in_place, widgets::PointerShape::ArrowWithHourglass);
    advanced_->ouvreConnexion(session_);
    const ServerImportOutcome outcome = importeCirconscription(
        session_, flags_, district, folder, destination, [this](const QString& text) { Text2->setPlainText(text); });
    busy.reset();
    // Only the disk mode may have made folders for this set. The import folder belongs to the
    // campaign and is not touched.
    if (disk_ && outcome.end != ServerImportEnd::Done) {
        removeEmptySetFolders(exchange, district, folder);
    }
    switch (outcome.end) {
    case ServerImportEnd::ImportMissing:
        importMissing();
        return;
    // The connection has already ended, so the closing steps after the switch are skipped.
    case ServerImportEnd::Stopped:
        return;
    case ServerImportEnd::NotPublished:
        tell(kAttention, QStringLiteral("Il n'y à pas de donnée pour le trimestre de l'année que vous avez "
                                        "sélectionné.\nL'importation est impossible !"));
        Text2->clear();
        break;
    case ServerImportEnd::NotKept:
        tell(kAttention, outcome.failure.message() + QStringLiteral("\nL'importation est impossible !"));
        break;
    case ServerImportEnd::Done:
        abandon_dialogue_ = false;
        break;
    }
    // Reached after a success, missing data or a file not kept. Closing here suits the next
    // download, which opens its own connection.
    session_.ferme_connexion_ftp();
    flags_.phase_transfert = 4;
    // The hook is told only when the files went into the current campaign; a set stored on disk
    // changes nothing there.
    if (outcome.end == ServerImportEnd::Done && !disk_ && hooks_.districtDownloaded) {
        hooks_.districtDownloaded(folder);
    }
}

// Fetches the result of the year selected in List1, which holds years in this mode. The exchange
// folder and the import folder are both handed to importeNational. Once the transfer has run, the
// dialog closes whether or not the result was kept.
void Form6::importe_national() {
    const QListWidgetItem* selected = List1->currentItem();
    const QString year = selected && selected->isSelected() ? selected->text().trimmed() : QString();
    if (!isSafeListedName(year)) {
        tell(kAttention, QStringLiteral("Vous devez sélectionner L'année dans la liste à gauche !"));
        abandon_dialogue_ = true;
        return;
    }
    abandon_dialogue_ = true;
    // The exchange folder may not exist yet on a first import, so it is made before it is passed
    // on.
    QDir().mkpath(installation_.exchange_folder);
    std::optional<widgets::MousePointer> busy(std::in_place, widgets::PointerShape::ArrowWithHourglass);
    const ServerImportOutcome outcome =
        importeNational(session_, flags_, year, installation_.exchange_folder, variables_.rep_importe,
                        [this](const QString& text) { Text2->setPlainText(text); });
    busy.reset();
    // Leaves without a message or a close of its own; after a session error, connectionFailed does
    // both.
    if (outcome.end == ServerImportEnd::Stopped) {
        return;
    }
    if (outcome.end == ServerImportEnd::NotKept) {
        tell(kAttention, outcome.failure.message());
    } else {
        abandon_dialogue_ = false;
        // Called before close, while the dialog is still open.
        hooks_.nationalDownloaded();
    }
    close();
}

// The session has shown nothing yet: the dialog tells why, reopens the
// import tables and closes.
void Form6::connectionFailed(const QString& message) {
    {
        // The interrupted procedure may still hold its hourglass. The block limits the arrow to
        // the message, so it is gone before the hook runs.
        const widgets::MousePointer arrow(widgets::PointerShape::Arrow);
        tell(kAttention, message);
    }
    hooks_.open_dbf();
    close();
}

void Form6::closeEvent(QCloseEvent* event) {
    // Runs before the base class handles the event, and thus on each close, whether asked for by
    // the user or by the dialog's own methods.
    fermeTransfert(session_, *pictogram_);
    QDialog::closeEvent(event);
}

}  // namespace kestrane::exchange
