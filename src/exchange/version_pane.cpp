/*
 * Compares the national file version found on this computer with the one on the exchange server,
 * and fetches the file on request. Clicks on the button, the label or the picture enter
 * Cherche_version_internet(), which drops a call made during another and hands run() to the guard.
 * run() reads the account, shows the local version, opens the session, leaves the server work to
 * chercheFichierNational, closes the session and then reports the outcome. Session texts and
 * progress lines share one text box, each replacing what was there.
 */
#include "exchange/version_pane.h"

#include "exchange/clear_connection_question.h"
#include "exchange/school_national_file.h"
#include "exchange/server_account.h"
#include "exchange/server_layout.h"
#include "exchange/version_file.h"
#include "platform/nocase_files.h"
#include "widgets/message_box.h"
#include "widgets/mouse_pointer.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <optional>

namespace kestrane::exchange {

namespace {

// Label4[1] and Label4[3] start with kUnknown, before a run has looked; kNone then stands for a
// version that was looked for and could not be had.
const QString kUnknown = QStringLiteral("??");
const QString kNone = QStringLiteral("...");

// A label or picture that acts on a click, under the hand pointer.
class ClickableLabel : public QLabel {
public:
    ClickableLabel(const QString& name, std::function<void()> clicked, QWidget* parent)
        : QLabel(parent), clicked_(std::move(clicked)) {
        setObjectName(name);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        QLabel::mouseReleaseEvent(event);
        // The position is in the label's own coordinates, like rect(), so a press that is dragged
        // off the label and released outside does nothing.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
            clicked_();
        }
    }

private:
    std::function<void()> clicked_;
};

QLabel* namedLabel(const QString& name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

}  // namespace

// The default guard runs the procedure directly, so the pane works before setGuard() is called.
// buildLayout() has to come before the connections because Text10 is null until then and connect()
// would fail on it.
VersionPane::VersionPane(program::ModuleVariables& variables, FtpFlags& flags, PasswordStore& passwords,
                         const platform::InstallationSettings& installation, QWidget* parent)
    : QWidget(parent),
      variables_(variables),
      flags_(flags),
      passwords_(passwords),
      installation_(installation),
      Inet2(FtpWindow::Form1, flags, FtpServerAccess::fromInstallation(installation)),
      guard_([](const std::function<void()>& procedure) { procedure(); }) {
    setObjectName(QStringLiteral("VideoSoftElastic4_0"));
    buildLayout();
    connect(&Inet2, &FtpSession::erreur, this, &VersionPane::connectionFailed);
    Inet2.setClearConnectionQuestion([this](const QString& server) { return askClearConnection(window(), server); });
    connect(&Inet2, &FtpSession::texteListeChanged, Text10, &QPlainTextEdit::setPlainText);
}

VersionPane::~VersionPane() = default;

void VersionPane::buildLayout() {
    Command1 = new QPushButton(QStringLiteral("Rafraichir les n° de version"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    connect(Command1, &QPushButton::clicked, this, [this] { Cherche_version_internet(0); });
    Command6 = new QPushButton(QStringLiteral("Abandon"), this);
    Command6->setObjectName(QStringLiteral("Command6"));
    // Goes straight to the session, past the guard and running_: through
    // Cherche_version_internet() the click would be dropped just when a run is to be stopped.
    connect(Command6, &QPushButton::clicked, this, [this] { Inet2.abandon(); });

    const auto download = [this] { Cherche_version_internet(1); };
    Label3_0 = new ClickableLabel(QStringLiteral("Label3_0"), download, this);
    Label3_0->setText(
        QStringLiteral("Fichier des résultats nationaux pour logiciel école   (Cliquez pour télécharger)"));
    QFont underlined = Label3_0->font();
    underlined.setUnderline(true);
    Label3_0->setFont(underlined);
    Image10 = new ClickableLabel(QStringLiteral("Image10"), download, this);
    Image10->setPixmap(style()->standardIcon(QStyle::SP_ArrowDown).pixmap(32, 32));

    const QString captions[4] = {QStringLiteral("Version sur l'ordinateur"), kUnknown,
                                 QStringLiteral("Version sur INTERNET"), kUnknown};
    auto* versions = new QGridLayout;
    // The row is i / 2 and the column i % 2, so i = 3 lands in row 1, column 1: even indexes are
    // captions, and 1 and 3 are the versions rewritten by a run.
    for (int i = 0; i < 4; ++i) {
        Label4[i] = namedLabel(QStringLiteral("Label4_%1").arg(i), captions[i], this);
        versions->addWidget(Label4[i], i / 2, i % 2);
    }
    const QString natecol = ExchangeFolder(installation_.exchange_folder).natecol();
    Label5 = namedLabel(QStringLiteral("Label5"),
                        QStringLiteral("Lorsque les fichiers NATIONAL.DBF et NATIONAL.DBT sont téléchargés dans le "
                                       "répertoire %1    copiez les sur une disquette. Puis à l'aide de cette "
                                       "disquette, sur chaque ordinateur des écoles, copiez les fichiers qu'elle "
                                       "contient dans le répertoire du logiciel. La mise à jour est alors effective !")
                            .arg(natecol),
                        this);
    Label5->setWordWrap(true);
    Text10 = new QPlainTextEdit(this);
    Text10->setObjectName(QStringLiteral("Text10"));
    Text10->setReadOnly(true);

    auto* fetch = new QHBoxLayout;
    fetch->addWidget(Image10);
    fetch->addWidget(Label3_0, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command1);
    buttons->addWidget(Command6);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(versions);
    layout->addLayout(buttons);
    layout->addLayout(fetch);
    layout->addWidget(Label5);
    layout->addWidget(Text10, 1);
}

void VersionPane::Cherche_version_internet(int typeTrait) {
    if (running_) {
        return;
    }
    running_ = true;
    // running_ is cleared as soon as the guard returns, so a guard must run the procedure before
    // returning, not queue it; one that declines to run it leaves the pane ready for the next
    // click.
    guard_([this, typeTrait] { run(typeTrait); });
    running_ = false;
}

void VersionPane::run(int typeTrait) {
    // Held in an optional so that the hourglass can be ended before a message box opens, rather
    // than at the end of the function.
    std::optional<widgets::MousePointer> hourglass(std::in_place, widgets::PointerShape::Hourglass);
    const Result<ServerAccount> account = readServerAccount(variables_.rep_travail, passwords_, installation_);
    if (!account) {
        hourglass.reset();
        showMessage(account.message());
        return;
    }
    // Done before connecting, so the local version is shown even when the server cannot be
    // reached.
    showComputerVersion();
    Inet2.ouvre_connexion_ftp(account->site, account->login, account->motDePasse);
    const NationalFileJob job = jobOf(typeTrait);
    const NationalFileOutcome outcome =
        chercheFichierNational(Inet2, flags_, job, ExchangeFolder(installation_.exchange_folder).natecol(),
                               variables_.rep_travail, [this](const QString& line) { Text10->setPlainText(line); });
    // A download can also end with Done, but it leaves the server version label as it was.
    if (outcome.end == NationalFileEnd::Done && job == NationalFileJob::Version) {
        Label4[3]->setText(outcome.serverVersion);
    }
    // Closed before the outcome is told, so the connection is not held while the user reads the
    // box.
    Inet2.ferme_connexion_ftp();
    hourglass.reset();
    switch (outcome.end) {
    case NationalFileEnd::ZivMissing:
        showMessage(QStringLiteral("Le répertoire ZIV d'importation n'existe pas.\nL'importation est impossible !"));
        break;
    case NationalFileEnd::FolderMissing:
        showMessage(QStringLiteral("Le répertoire d'importation n'existe pas.\nL'importation est impossible !"));
        break;
    case NationalFileEnd::VersionRefused:
        // Replaces a version left by an earlier run, which would otherwise look current.
        Label4[3]->setText(kNone);
        showMessage(outcome.detail);
        break;
    case NationalFileEnd::NotStored:
        showMessage(QStringLiteral("Les fichiers nationaux n'ont pas été enregistrés, les précédents sont "
                                   "conservés.\n") +
                    outcome.detail);
        break;
    case NationalFileEnd::Done:
    case NationalFileEnd::Stopped:
        break;
    }
}

void VersionPane::showComputerVersion() {
    const QString local = platform::findNoCase(variables_.rep_travail, QStringLiteral("version.txt"));
    if (local.isEmpty()) {
        Label4[1]->setText(kNone);
        return;
    }
    const Result<QString> line = readVersionLine(local);
    Label4[1]->setText(line ? *line : kNone);
}

// The session ends the connection after telling why; the call then stops.
void VersionPane::connectionFailed(const QString& message) { showMessage(message); }

void VersionPane::showMessage(const QString& text) {
    // connectionFailed() can come here while run() still holds the hourglass; the arrow lasts
    // until MsgBox returns.
    const widgets::MousePointer arrow(widgets::PointerShape::Arrow);
    widgets::MsgBox(window(), QStringLiteral("ATTENTION"), text, widgets::MsgIcon::Exclamation);
}

}  // namespace kestrane::exchange
