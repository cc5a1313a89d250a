/*
 * Runs the update dialog as two steps on one FTP session: a version check that starts by itself on
 * first show, then a download the user starts with Command4. The check fills the version labels
 * and enables that button only when the offered version is higher than the running one. Both steps
 * report progress through callbacks into the dialog's text fields and share flags_, which also
 * goes to the session and the pictogram. Failures that carry a message show it and close the
 * dialog, and closeEvent ends the transfer.
 */
#include "exchange/form9.h"

#include "exchange/advanced_settings.h"
#include "exchange/clear_connection_question.h"
#include "exchange/program_update.h"
#include "exchange/server_layout.h"
#include "exchange/transfer_pictogram.h"
#include "widgets/message_box.h"
#include "widgets/named.h"

#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace kestrane::exchange {

using widgets::named;

namespace {

// Stands in both version labels until a check ends with Done; any other end leaves it there.
const QString kUnknown = QStringLiteral("....");

}  // namespace

// The flags and installation settings are kept by reference, so both must outlive the dialog; the
// running version is held by value.
Form9::Form9(const QString& rep_travail, FtpFlags& flags, PasswordStore& passwords,
             const platform::InstallationSettings& installation, ProgramVersion running, QWidget* parent)
    : QDialog(parent),
      flags_(flags),
      installation_(installation),
      running_(std::move(running)),
      Inet2(FtpWindow::Form9, flags, FtpServerAccess::fromInstallation(installation)) {
    setObjectName(QStringLiteral("Form9"));
    setWindowTitle(QStringLiteral("Récupération de la Mise A Jour du Kestrane"));
    // Comes before buildControls, which puts this panel and its button into the layout. The window
    // title is set earlier for the same reason: the minimum width of Frame1 is measured from it.
    advanced_ = new AdvancedSettings(1, rep_travail, passwords, installation, this);
    buildControls();
    connect(&Inet2, &FtpSession::erreur, this, &Form9::connectionFailed);
    Inet2.setClearConnectionQuestion([this](const QString& server) { return askClearConnection(this, server); });
    // Text2 exists only after buildControls, so this connection cannot move above that call.
    connect(&Inet2, &FtpSession::texteListeChanged, Text2, &QPlainTextEdit::setPlainText);
    advanced_->charge();
}

Form9::~Form9() = default;

void Form9::buildControls() {
    pictogram_ = new TransferPictogram(FtpWindow::Form9, flags_, this);
    auto* versions = new QGridLayout;
    versions->addWidget(named(new QLabel(QStringLiteral("1"), this), QStringLiteral("Label4_0")), 0, 0);
    versions->addWidget(
        named(new QLabel(QStringLiteral("N° de version actuelle du Kestrane"), this), QStringLiteral("Label1_0")), 0,
        1);
    Label3 = named(new QLabel(kUnknown, this), QStringLiteral("Label3"));
    versions->addWidget(Label3, 0, 2);
    versions->addWidget(named(new QLabel(QStringLiteral("2"), this), QStringLiteral("Label4_1")), 1, 0);
    versions->addWidget(
        named(new QLabel(QStringLiteral("N° de version disponible sur INTERNET"), this), QStringLiteral("Label1_2")), 1,
        1);
    Label5 = named(new QLabel(kUnknown, this), QStringLiteral("Label5"));
    versions->addWidget(Label5, 1, 2);
    versions->addWidget(named(new QLabel(QStringLiteral("3"), this), QStringLiteral("Label4_2")), 2, 0);
    Command4 = named(new QPushButton(QStringLiteral("Importe la Mise à jour"), this), QStringLiteral("Command4"));
    // Stays disabled until activate has found a higher version, so download cannot start before a
    // completed check.
    Command4->setEnabled(false);
    connect(Command4, &QPushButton::clicked, this, &Form9::download);
    versions->addWidget(Command4, 2, 1, 1, 2, Qt::AlignLeft);

    auto* Frame1 = named(new QGroupBox(QStringLiteral("Compte-rendu de l'import"), this), QStringLiteral("Frame1"));
    // The dialog, as wide as its widest part, is wide enough for its title.
    Frame1->setMinimumWidth(widgets::titleBarWidth(windowTitle()));
    Text2 = named(new QPlainTextEdit(Frame1), QStringLiteral("Text2"));
    Text2->setReadOnly(true);
    (new QVBoxLayout(Frame1))->addWidget(Text2);
    Label7 = named(new QLabel(this), QStringLiteral("Label7"));
    pictogram_->setBlinkingLabel(Label7);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pictogram_, 0, Qt::AlignLeft);
    layout->addWidget(Label7);
    layout->addLayout(versions);
    layout->addWidget(Frame1);
    layout->addWidget(advanced_->showButton(), 0, Qt::AlignLeft);
    layout->addWidget(advanced_);
    // The dialog takes its layout's size hint and cannot be resized by hand; it grows or shrinks
    // with the layout when a part is shown or hidden.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Used by both the check and the download, so the two work in the same folder as long as the
// setting is unchanged.
QString Form9::localFolder() const { return ExchangeFolder(installation_.exchange_folder).update(); }

void Form9::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The exchange clears the flag as it reads it, so hiding and showing the dialog again does not
    // start a second check.
    if (std::exchange(firstShow_, false)) {
        // The pointer says at once that the dialog is connecting.
        busy_.emplace(widgets::PointerShape::ArrowWithHourglass);
        // A zero timer defers the check until control is back in the event loop, so the show event
        // finishes before the connection work begins.
        QTimer::singleShot(0, this, &Form9::activate);
    }
}

void Form9::activate() {
    // Refers to the pointer set in showEvent, not to a new one: each way out of this method has to
    // reset it, or the hourglass would remain.
    std::optional<widgets::MousePointer>& busy = busy_;
    Text2->setPlainText(QStringLiteral("Connexion en cours..."));
    Label7->setText(QStringLiteral("Connexion en cours..."));
    Command4->setEnabled(false);
    flags_.phase_transfert = 1;
    pictogram_->start();
    const QString folder = localFolder();
    // A folder that cannot be made is met by the download, which says so.
    static_cast<void>(QDir().mkpath(folder));
    flags_.rep_reception = folder;
    // The session is opened before chercheVersionOfferte uses it, and after rep_reception names
    // the receiving folder.
    advanced_->ouvreConnexion(Inet2);
    UpdateSteps steps;
    steps.connected = [this] { Label7->setText(QStringLiteral("Connexion établie...")); };
    steps.status = [this](const QString& line) { Text2->setPlainText(line); };
    const UpdateCheckOutcome outcome = chercheVersionOfferte(Inet2, flags_, folder, steps);
    switch (outcome.end) {
    // Ends without a message or a close here; connectionFailed does both when the session emits
    // erreur.
    case UpdateEnd::Stopped:
        busy.reset();
        return;
    case UpdateEnd::FolderMissing:
        stopWith(QStringLiteral("Le répertoire d'importation n'existe pas.\nL'importation est impossible !"));
        busy.reset();
        return;
    case UpdateEnd::VersionRefused:
    case UpdateEnd::NotKept:
        stopWith(outcome.detail);
        busy.reset();
        return;
    case UpdateEnd::Done:
        break;
    }
    busy.reset();
    Label3->setText(running_.text());
    Label5->setText(outcome.offered->text());
    // Equal versions count as up to date: a result of 0 or more leaves Command4 disabled, and only
    // a negative one offers the download. The offered version is dereferenced only here, after
    // Done.
    if (running_.compare(*outcome.offered) >= 0) {
        Text2->setPlainText(QStringLiteral("Votre version est indentique ou supérieure ..."));
    } else {
        Command4->setEnabled(true);
        Text2->setPlainText(QStringLiteral("Votre version est différente. Vous pouvez la télécharger sur votre "
                                           "disque dur.\nLa nouvelle version se trouvera dans le répertoire : ") +
                            folder);
    }
    Label7->clear();
    // This class sets the phase to 1 before connecting, 2 when the check is complete, 3 when a
    // download starts and 4 once the archive has arrived.
    flags_.phase_transfert = 2;
}

// Reuses the session opened by activate. The button is disabled first so that a second click
// cannot start another download on it.
void Form9::download() {
    Command4->setEnabled(false);
    flags_.phase_transfert = 3;
    // A local pointer this time: the early returns release it by themselves, while the explicit
    // resets bring the normal pointer back before a message box opens.
    std::optional<widgets::MousePointer> busy(std::in_place, widgets::PointerShape::ArrowWithHourglass);
    UpdateSteps steps;
    steps.connected = [] {};
    steps.status = [this](const QString& line) { Text2->setPlainText(line); };
    const QString folder = localFolder();
    const UpdateCheckOutcome outcome = recupereMiseAJour(Inet2, flags_, folder, steps);
    if (outcome.end == UpdateEnd::NotKept) {
        busy.reset();
        stopWith(outcome.detail);
        return;
    }
    if (outcome.end != UpdateEnd::Done) {
        return;
    }
    flags_.phase_transfert = 4;
    // Set before close, so a caller that reads abandon_dialogue after the dialog ends sees the
    // completed download.
    abandon_dialogue_ = false;
    busy.reset();
    widgets::MsgBox(this, QStringLiteral("ATTENTION"),
                    QStringLiteral("Le fichier MAJ.ZIP a été copié dans le repertoire ") + folder +
                        QStringLiteral("\nDécomprimez-le fichier à l'aide de WINZIP !!!"));
    close();
}

// The session has shown nothing yet: the dialog tells why and closes.
void Form9::connectionFailed(const QString& message) {
    widgets::MsgBox(this, QStringLiteral("ATTENTION"), message, widgets::MsgIcon::Critical);
    close();
}

// The pointer keeps its hourglass until the dialog has closed.
void Form9::stopWith(const QString& message) {
    widgets::MsgBox(this, QStringLiteral("ATTENTION"), message, widgets::MsgIcon::Exclamation);
    close();
}

// Every close made by this class passes through here, after success or failure alike, so the
// transfer is ended in one place.
void Form9::closeEvent(QCloseEvent* event) {
    fermeTransfert(Inet2, *pictogram_);
    QDialog::closeEvent(event);
}

}  // namespace kestrane::exchange
