/*
 * Runs the dialog that sends a campaign or the national result to the server. The constructor
 * builds the controls and loads the saved settings; the export button then leads through
 * runExport, which asks its questions, opens the session and hands envoie_export a set of
 * callbacks for progress, overwriting and preparation. The session, the pictogram and the dialog
 * share flags_, where phase_transfert follows the stage reached. Session errors come back apart
 * from the export's outcome, through the erreur signal, and close the dialog.
 */
#include "exchange/form5.h"

#include "exchange/advanced_settings.h"
#include "exchange/clear_connection_question.h"
#include "exchange/lumar_ini.h"
#include "exchange/server_export.h"
#include "exchange/server_layout.h"
#include "exchange/settings_file.h"
#include "exchange/transfer_pictogram.h"
#include "platform/common_helpers.h"
#include "widgets/message_box.h"
#include "widgets/mouse_pointer.h"
#include "widgets/named.h"
#include "widgets/school_year_box.h"
#include "widgets/trimester_options.h"

#include <QCloseEvent>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <optional>

namespace kestrane::exchange {

using widgets::named;

Form5::Form5(program::ModuleVariables& variables, bool mode_national, FtpFlags& flags, PasswordStore& passwords,
             const platform::InstallationSettings& installation, const QDate& today, PrepareExport prepare,
             QWidget* parent)
    : QDialog(parent),
      variables_(variables),
      flags_(flags),
      installation_(installation),
      today_(today),
      prepare_(std::move(prepare)),
      session_(FtpWindow::Form5, flags, FtpServerAccess::fromInstallation(installation)),
      national_(mode_national) {
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("Export Campagne"));
    // Has to exist before buildControls, which puts both its button and its area into the layout.
    advanced_ = new AdvancedSettings(1, variables.rep_travail, passwords, installation, this);
    buildControls();
    connect(&session_, &FtpSession::erreur, this, &Form5::connectionFailed);
    session_.setClearConnectionQuestion([this](const QString& server) { return askClearConnection(this, server); });

    flags_.phase_transfert = 1;
    pictogram_->start();
    if (national_) {
        Label5->setText(QStringLiteral("Sélectionnez l'année de l'export que vous êtes en train de réaliser..."));
        // The fixed folder name takes the place of the district identifier, so runExport can read
        // Text1 in both modes.
        Text1->setText(kNationalFolderName);
    } else {
        Label5->setText(
            QStringLiteral("Sélectionnez l'année et le trimestre de l'export que vous êtes en train de réaliser..."));
    }
    // The national result has neither a district to name nor a trimester to choose, so both
    // choices are locked.
    Command1->setEnabled(!national_);
    Frame1->setEnabled(!national_);
    loadSettings();
    // The returned year is the starting value; the callback replaces it whenever the box reports
    // another, so annee_scolaire_ can be read at any time.
    annee_scolaire_ =
        years_->openOn(today_, variables_.decalage_annee, [this](const QString& year) { annee_scolaire_ = year; });
}

Form5::~Form5() = default;

// Creates the children in the order of the numbered steps 1 to 4, then stacks them. The advanced
// area comes last, so showing it lengthens the dialog downwards.
void Form5::buildControls() {
    auto* identity = new QHBoxLayout;
    Text1 = named(new QLineEdit(this), QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Command1 = named(new QPushButton(QStringLiteral("..."), this), QStringLiteral("Command1"));
    identity->addWidget(named(new QLabel(QStringLiteral("1"), this), QStringLiteral("Label4_0")));
    identity->addWidget(Text1);
    identity->addWidget(Command1);
    connect(Command1, &QPushButton::clicked, this, [this] { askIdentifier(); });

    auto* Frame2 = named(new QGroupBox(QStringLiteral("Année en cours"), this), QStringLiteral("Frame2"));
    auto* yearLayout = new QHBoxLayout(Frame2);
    yearLayout->addWidget(named(new QLabel(QStringLiteral("2"), Frame2), QStringLiteral("Label4_1")));
    years_ = new widgets::SchoolYearBox(Frame2, yearLayout);

    Frame1 = named(new QGroupBox(QStringLiteral("Trimestre en cours"), this), QStringLiteral("Frame1"));
    auto* trimesterLayout = new QHBoxLayout(Frame1);
    trimesterLayout->addWidget(named(new QLabel(QStringLiteral("3"), Frame1), QStringLiteral("Label4_2")));
    trimesters_ = new widgets::TrimesterOptions(Frame1, trimesterLayout);

    auto* run = new QHBoxLayout;
    run->addWidget(named(new QLabel(QStringLiteral("4"), this), QStringLiteral("Label4_3")));
    VideoSoftElastic1 = named(new QPushButton(QStringLiteral("Exporter"), this), QStringLiteral("VideoSoftElastic1"));
    run->addWidget(VideoSoftElastic1);
    Command4 = named(new QPushButton(QStringLiteral("Abandon du transfert"), this), QStringLiteral("Command4"));
    Command4->setEnabled(false);
    run->addWidget(Command4);
    connect(VideoSoftElastic1, &QPushButton::clicked, this, &Form5::exporter);
    connect(Command4, &QPushButton::clicked, this, &Form5::abandonTransfer);

    auto* Frame4 = named(new QGroupBox(QStringLiteral("Compte-rendu de l'export"), this), QStringLiteral("Frame4"));
    Label5 = named(new QLabel(Frame4), QStringLiteral("Label5"));
    Label5->setWordWrap(true);
    (new QVBoxLayout(Frame4))->addWidget(Label5);

    auto* Label3 = named(
        new QLabel(QStringLiteral("Lorsque vous appuyez sur 'EXPORTER' votre connexion internet se lance."), this),
        QStringLiteral("Label3"));
    Label3->setWordWrap(true);

    pictogram_ = new TransferPictogram(FtpWindow::Form5, flags_, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pictogram_, 0, Qt::AlignLeft);
    layout->addLayout(identity);
    layout->addWidget(Frame2);
    layout->addWidget(Frame1);
    layout->addWidget(Label3);
    layout->addLayout(run);
    layout->addWidget(Frame4);
    layout->addWidget(advanced_->showButton(), 0, Qt::AlignLeft);
    layout->addWidget(advanced_);
    // Keeps the dialog at its layout's size hint, so it grows and shrinks as the advanced area is
    // shown and hidden.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void Form5::loadSettings() {
    if (!national_) {
        // Looked up before charge, which writes a missing file and would make this test useless
        // afterwards. In that case charge fills only its own three boxes, so the text set here
        // stays.
        if (!SettingsFile::exists(variables_.rep_travail)) {
            Text1->setText(QStringLiteral("Indéfini"));
        }
        // The box must be registered before charge, or its record would not be read. National mode
        // skips this, so the fixed folder name is neither overwritten by the file nor saved as an
        // identifier.
        advanced_->addDialogBox(LumarIni::kIdentifiant, Text1);
    }
    advanced_->charge();
}

// Loops until the answer is accepted or the prompt is cancelled. A cancel leaves both Text1 and
// the settings file as they were.
bool Form5::askIdentifier() {
    for (;;) {
        const std::optional<QString> answer = widgets::InputBox(
            this, QStringLiteral("Identifiant"),
            QStringLiteral("Donnez un mot d'identification de votre circonscription (sans signe de ponctuation)"),
            Text1->text());
        // Only a cancel gives no value; an answer left empty still goes through checkIdentifier.
        if (!answer) {
            return false;
        }
        const IdentifierCheck check = checkIdentifier(*answer);
        if (check == IdentifierCheck::Accepted) {
            Text1->setText(answer->trimmed());
            // Saves every registered box, so edits pending in the server, login and password boxes
            // are written too.
            advanced_->sauve();
            return true;
        }
        // A refusal without a text shows no message and simply asks again.
        if (const QString refusal = identifierRefusal(check); !refusal.isEmpty()) {
            widgets::MsgBox(this, QStringLiteral("ATTENTION"), refusal, widgets::MsgIcon::Exclamation);
        }
    }
}

void Form5::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A dialog gets a show event each time it is shown, but the identifier is asked for only on
    // the first.
    if (firstShow_) {
        firstShow_ = false;
        if (!national_ && identifierNeedsPrompt(Text1->text())) {
            // The zero timer lets the show event finish first; a modal prompt opened right here
            // would hold it up.
            QTimer::singleShot(0, this, [this] { askIdentifier(); });
        }
    }
}

// Wraps runExport so that each of its early returns gives the button back. Events can run during
// the export, and the disabled button keeps a second click from starting another.
void Form5::exporter() {
    VideoSoftElastic1->setEnabled(false);
    runExport();
    VideoSoftElastic1->setEnabled(true);
}

void Form5::runExport() {
    const auto yes = [this](const QString& title, const QString& text) {
        return widgets::MsgBox(this, title, text, widgets::MsgIcon::Question, widgets::MsgButtons::YesNo) ==
               widgets::MsgAnswer::Yes;
    };
    if (!yes(QStringLiteral("Export CAMPAGNE"),
             QStringLiteral("Vous voulez exporter la campagne en cours.\nVous devez être déjà connecté à INTERNET "
                            "!!!\nVoulez-vous continuer ?"))) {
        return;
    }
    pictogram_->start();
    flags_.phase_transfert = 2;
    const int trimester = trimesters_->chosen();
    // chosen() gives 0 while no trimester is selected. National mode has none and passes.
    if (!national_ && trimester == 0) {
        widgets::MsgBox(this, QStringLiteral("ATTENTION"),
                        QStringLiteral("Vous devez sélectionner le trimestre d'exportation !"),
                        widgets::MsgIcon::Exclamation);
        return;
    }
    // The prompt may have been cancelled when the dialog opened, so the identifier is tested
    // again; a second cancel ends the export before any connection.
    if (!national_ && identifierNeedsPrompt(Text1->text()) && !askIdentifier()) {
        return;
    }
    if (!yes(QStringLiteral("Importation"),
             (national_ ? QStringLiteral("Vous allez exporter le résultat national vers Internet.")
                        : QStringLiteral("Vous allez exporter la campagne en cours vers Internet.")) +
                 QStringLiteral("\nVoulez-vous continuer ?"))) {
        return;
    }
    // Held in an optional so that the overwrite question can lift the busy pointer and put it back
    // in the middle of the export.
    std::optional<widgets::MousePointer> busy(std::in_place, widgets::PointerShape::ArrowWithHourglass);
    QDir().mkpath(installation_.exchange_folder);
    Label5->setText(QStringLiteral("Recherche du site"));
    advanced_->ouvreConnexion(session_);
    Command4->setEnabled(true);
    flags_.phase_transfert = 3;

    // Read only now, after askIdentifier may have changed the box.
    const QString identifier = Text1->text().trimmed();
    // The callbacks capture locals of this method by reference, so they are valid only during the
    // envoie_export call below.
    ServerExportSteps steps;
    steps.progress = [this](const QString& text) { Label5->setText(text); };
    steps.confirmOverwrite = [&] {
        busy.reset();
        const bool overwrite = yes(QStringLiteral("Confirmation"),
                                   QStringLiteral("Le répertoire existe déjà. Voulez-vous écraser les données ?"));
        if (overwrite) {
            // Only a Yes brings the hourglass back; after a No nothing is left to wait for.
            busy.emplace(widgets::PointerShape::ArrowWithHourglass);
        }
        return overwrite;
    };
    steps.prepare = [&](const QString& folder) { return prepare_(folder, identifier); };
    // The national folder is named by the year alone, for example 20052006; a campaign's also
    // depends on the trimester.
    const QString yearFolder = national_ ? annee_scolaire_ : yearFolderName(annee_scolaire_, trimester);
    const ServerExportOutcome outcome =
        envoie_export(session_, identifier, yearFolder, national_, installation_.exchange_folder, steps);
    // Lifted before the outcome's message boxes. After a refused overwrite it is already empty,
    // and resetting it again does nothing.
    busy.reset();
    switch (outcome.end) {
    case ServerExportEnd::Sent:
        Command4->setEnabled(false);
        flags_.phase_transfert = 0;
        Label5->setText(QStringLiteral("L'exportation s'est déroulée avec succès !"));
        widgets::MsgBox(this, QStringLiteral("ATTENTION"),
                        QStringLiteral("L'exportation s'est déroulée avec succès !"));
        accept();
        break;
    case ServerExportEnd::Declined:
        Label5->setText(QStringLiteral("La copie est abandonnée : rien n'a été envoyé."));
        widgets::MsgBox(this, QStringLiteral("Confirmation"), QStringLiteral("La copie est abandonnée !"));
        break;
    // The session is closed here while the dialog stays open, so the user can correct the cause
    // and export again.
    case ServerExportEnd::PreparationFailed:
        session_.ferme_connexion_ftp();
        Command4->setEnabled(false);
        Label5->clear();
        widgets::MsgBox(this, QStringLiteral("ATTENTION"),
                        QStringLiteral("La préparation de l'export a échoué, rien n'a été envoyé.\n") +
                            outcome.preparation.message(),
                        widgets::MsgIcon::Critical);
        break;
    // Nothing to add: a session error reaches the user through connectionFailed, and an abandon
    // was the user's own choice.
    case ServerExportEnd::Stopped:
        break;
    }
}

void Form5::abandonTransfer() {
    // Acts only while a connection is up. The button is disabled first so that a second click
    // cannot ask for the same abandon again.
    if (flags_.connexion_ftp) {
        Command4->setEnabled(false);
        session_.abandon();
    }
}

// The session has shown nothing yet: the dialog tells why and closes.
void Form5::connectionFailed(const QString& message) {
    {
        // runExport may still hold its hourglass when this signal arrives. The inner block ends
        // the arrow before the dialog closes.
        const widgets::MousePointer arrow(widgets::PointerShape::Arrow);
        widgets::MsgBox(this, QStringLiteral("ATTENTION"), message, widgets::MsgIcon::Critical);
    }
    close();
}

void Form5::closeEvent(QCloseEvent* event) {
    // The transfer is ended while the session and the pictogram, both owned by the dialog, still
    // exist.
    fermeTransfert(session_, *pictogram_);
    QDialog::closeEvent(event);
}

}  // namespace kestrane::exchange
