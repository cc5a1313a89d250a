#include "exchange/form5.h"

#include "exchange/lumar_ini.h"
#include "exchange/server_export.h"
#include "exchange/server_layout.h"
#include "exchange/settings_boxes.h"
#include "platform/common_helpers.h"
#include "widgets/message_box.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <optional>

namespace kestrane::exchange {

namespace {

constexpr int kFirstYear = 1998;
constexpr int kLastYear = 3000;
const QString kShowAdvanced = QStringLiteral("Afficher les Paramètres Avancés >>>");
const QString kHideAdvanced = QStringLiteral("Masquer les Paramètres Avancés >>>");

template <typename T>
T* named(T* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

// The arrow with an hourglass of a long exchange, restored on every way out.
class BusyPointer {
public:
    BusyPointer() { QApplication::setOverrideCursor(Qt::BusyCursor); }
    ~BusyPointer() { QApplication::restoreOverrideCursor(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

}  // namespace

Form5::Form5(program::ModuleVariables& variables, FtpFlags& flags, PasswordStore& passwords,
             const platform::InstallationSettings& installation, const QDate& today, PrepareExport prepare,
             QWidget* parent)
    : QDialog(parent),
      variables_(variables),
      flags_(flags),
      settings_(variables.rep_travail, passwords, installation.ftp_password),
      installation_(installation),
      today_(today),
      prepare_(std::move(prepare)),
      session_(FtpWindow::Form5, flags, FtpServerAccess::fromInstallation(installation)),
      national_(variables.mode_national) {
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("Export Campagne"));
    buildControls();
    connect(&session_, &FtpSession::erreur, this, &Form5::connectionFailed);

    flags_.phase_transfert = 1;
    Timer1->start();
    if (national_) {
        Label5->setText(QStringLiteral("Sélectionnez l'année de l'export que vous êtes en train de réaliser..."));
        Text1->setText(QStringLiteral("National"));
    } else {
        Label5->setText(
            QStringLiteral("Sélectionnez l'année et le trimestre de l'export que vous êtes en train de réaliser..."));
    }
    Command1->setEnabled(!national_);
    Frame1->setEnabled(!national_);
    loadSettings();
    variables_.annee_scolaire = platform::DonneAnneeScolaire(today_, variables_.decalage_annee);
    UpDown1->setValue(today_.year() + variables_.decalage_annee - 1);
    yearChanged(UpDown1->value());
    connect(UpDown1, &QSpinBox::valueChanged, this, &Form5::yearChanged);
}

Form5::~Form5() = default;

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
    UpDown1 = named(new QSpinBox(Frame2), QStringLiteral("UpDown1"));
    UpDown1->setRange(kFirstYear, kLastYear);
    Label1_2 = named(new QLabel(Frame2), QStringLiteral("Label1_2"));
    auto* yearLayout = new QHBoxLayout(Frame2);
    yearLayout->addWidget(named(new QLabel(QStringLiteral("2"), Frame2), QStringLiteral("Label4_1")));
    yearLayout->addWidget(UpDown1);
    yearLayout->addWidget(Label1_2);

    Frame1 = named(new QGroupBox(QStringLiteral("Trimestre en cours"), this), QStringLiteral("Frame1"));
    auto* trimesterLayout = new QHBoxLayout(Frame1);
    trimesterLayout->addWidget(named(new QLabel(QStringLiteral("3"), Frame1), QStringLiteral("Label4_2")));
    auto* trimesters = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        Option1[i] = named(new QRadioButton(QStringLiteral("Trimestre %1").arg(i + 1), Frame1),
                           QStringLiteral("Option1_%1").arg(i));
        trimesters->addButton(Option1[i]);
        trimesterLayout->addWidget(Option1[i]);
    }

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

    Command2 = named(new QPushButton(kShowAdvanced, this), QStringLiteral("Command2"));
    connect(Command2, &QPushButton::clicked, this, &Form5::toggleAdvancedSettings);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildPictogram());
    layout->addLayout(identity);
    layout->addWidget(Frame2);
    layout->addWidget(Frame1);
    layout->addWidget(Label3);
    layout->addLayout(run);
    layout->addWidget(Frame4);
    layout->addWidget(Command2, 0, Qt::AlignLeft);
    layout->addWidget(buildSettingsArea());
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QWidget* Form5::buildSettingsArea() {
    settingsArea_ = new QWidget(this);
    auto* grid = new QGridLayout(settingsArea_);
    Text3 = named(new QLineEdit(settingsArea_), QStringLiteral("Text3"));
    Text4 = named(new QLineEdit(settingsArea_), QStringLiteral("Text4"));
    Text5 = named(new QLineEdit(settingsArea_), QStringLiteral("Text5"));
    Text5->setEchoMode(QLineEdit::Password);
    const QString captions[] = {QStringLiteral("Adresse du site"), QStringLiteral("Code d'accès"),
                                QStringLiteral("Mot de passe")};
    QLineEdit* boxes[] = {Text3, Text4, Text5};
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(new QLabel(captions[i], settingsArea_), i, 0);
        grid->addWidget(boxes[i], i, 1);
    }
    Command3 =
        named(new QPushButton(QStringLiteral("Sauver les modifications"), settingsArea_), QStringLiteral("Command3"));
    grid->addWidget(Command3, 3, 1, Qt::AlignRight);
    connect(Command3, &QPushButton::clicked, this, &Form5::saveSettings);
    settingsArea_->hide();
    return settingsArea_;
}

QWidget* Form5::buildPictogram() {
    auto* pictogram = new QWidget(this);
    auto* row = new QHBoxLayout(pictogram);
    const QString names[] = {QStringLiteral("Image2"), QStringLiteral("Image1"), QStringLiteral("Image3")};
    const QString captions[] = {QStringLiteral("Param."), QStringLiteral("Connexion"), QStringLiteral("Transfert")};
    for (int i = 0; i < 3; ++i) {
        steps_[i] = named(new QLabel(captions[i], pictogram), names[i]);
        steps_[i]->setFrameShape(QFrame::Box);
        steps_[i]->setAlignment(Qt::AlignCenter);
        steps_[i]->setMargin(4);
        row->addWidget(steps_[i]);
    }
    Timer1 = named(new QTimer(this), QStringLiteral("Timer1"));
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, &Form5::blink);
    return pictogram;
}

// The step under way is lit at every other tick; an idle phase puts out
// every step and stops the timer.
void Form5::blink() {
    blinkOn_ = !blinkOn_;
    const int phase = flags_.phase_transfert;
    for (int i = 0; i < 3; ++i) {
        const bool lit = phase == i + 1 && blinkOn_;
        steps_[i]->setStyleSheet(
            lit ? QStringLiteral("background: palette(highlight); color: palette(highlighted-text);") : QString());
    }
    if (phase < 1 || phase > 3) {
        Timer1->stop();
    }
}

SettingsBoxes Form5::settingsBoxes() const {
    SettingsBoxes boxes = {{LumarIni::kSite, Text3}, {LumarIni::kCodeAcces, Text4}, {LumarIni::kMotDePasse, Text5}};
    if (!national_) {
        boxes.prepend({LumarIni::kIdentifiant, Text1});
    }
    return boxes;
}

void Form5::loadSettings() {
    if (!SettingsFile::exists(variables_.rep_travail)) {
        if (!national_) {
            Text1->setText(QStringLiteral("Indéfini"));
        }
        Text3->setText(installation_.ftp_server);
        Text4->setText(installation_.ftp_login);
        Text5->setText(installation_.ftp_password);
        saveSettings();
        return;
    }
    if (const QStringList failures = litParametres(settings_, settingsBoxes()); !failures.isEmpty()) {
        widgets::MsgBox(this, QStringLiteral("ATTENTION"), failures.join(u'\n'), widgets::MsgIcon::Exclamation);
    }
}

bool Form5::saveSettings() {
    const QStringList failures = ecritParametres(settings_, settingsBoxes());
    if (!failures.isEmpty()) {
        widgets::MsgBox(this, QStringLiteral("ATTENTION"), failures.join(u'\n'), widgets::MsgIcon::Exclamation);
    }
    return failures.isEmpty();
}

bool Form5::askIdentifier() {
    for (;;) {
        const std::optional<QString> answer = widgets::InputBox(
            this, QStringLiteral("Identifiant"),
            QStringLiteral("Donnez un mot d'identification de votre circonscription (sans signe de ponctuation)"),
            Text1->text());
        if (!answer) {
            return false;
        }
        const IdentifierCheck check = checkIdentifier(*answer);
        if (check == IdentifierCheck::Accepted) {
            Text1->setText(answer->trimmed());
            saveSettings();
            return true;
        }
        if (const QString refusal = identifierRefusal(check); !refusal.isEmpty()) {
            widgets::MsgBox(this, QStringLiteral("ATTENTION"), refusal, widgets::MsgIcon::Exclamation);
        }
    }
}

void Form5::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (firstShow_) {
        firstShow_ = false;
        if (!national_ && identifierNeedsPrompt(Text1->text())) {
            QTimer::singleShot(0, this, [this] { askIdentifier(); });
        }
    }
}

void Form5::yearChanged(int year) {
    variables_.annee_scolaire = QString::number(year) + QString::number(year + 1);
    Label1_2->setText(variables_.annee_scolaire);
}

void Form5::toggleAdvancedSettings() {
    const bool show = settingsArea_->isHidden();
    settingsArea_->setVisible(show);
    Command2->setText(show ? kHideAdvanced : kShowAdvanced);
}

int Form5::chosenTrimester() const {
    for (int i = 0; i < 3; ++i) {
        if (Option1[i]->isChecked()) {
            return i + 1;
        }
    }
    return 0;
}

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
    Timer1->start();
    flags_.phase_transfert = 2;
    const int trimester = chosenTrimester();
    if (!national_ && trimester == 0) {
        widgets::MsgBox(this, QStringLiteral("ATTENTION"),
                        QStringLiteral("Vous devez sélectionner le trimestre d'exportation !"),
                        widgets::MsgIcon::Exclamation);
        return;
    }
    if (!national_ && identifierNeedsPrompt(Text1->text()) && !askIdentifier()) {
        return;
    }
    if (!yes(QStringLiteral("Importation"),
             (national_ ? QStringLiteral("Vous allez exporter le résultat national vers Internet.")
                        : QStringLiteral("Vous allez exporter la campagne en cours vers Internet.")) +
                 QStringLiteral("\nVoulez-vous continuer ?"))) {
        return;
    }
    std::optional<BusyPointer> busy(std::in_place);
    QDir().mkpath(installation_.exchange_folder);
    Label5->setText(QStringLiteral("Recherche du site"));
    session_.ouvre_connexion_ftp(Text3->text().trimmed(), Text4->text().trimmed(), Text5->text());
    Command4->setEnabled(true);
    flags_.phase_transfert = 3;

    const QString identifier = Text1->text().trimmed();
    ServerExportSteps steps;
    steps.progress = [this](const QString& text) { Label5->setText(text); };
    steps.confirmOverwrite = [&] {
        busy.reset();
        const bool overwrite = yes(QStringLiteral("Confirmation"),
                                   QStringLiteral("Le répertoire existe déjà. Voulez-vous écraser les données ?"));
        if (overwrite) {
            busy.emplace();
        }
        return overwrite;
    };
    steps.prepare = [&](const QString& folder) { return prepare_(folder, identifier); };
    const QString yearFolder =
        national_ ? variables_.annee_scolaire : yearFolderName(variables_.annee_scolaire, trimester);
    const ServerExportOutcome outcome =
        envoie_export(session_, flags_, identifier, yearFolder, national_, installation_.exchange_folder, steps);
    busy.reset();
    switch (outcome.end) {
    case ServerExportEnd::Sent:
        Command4->setEnabled(false);
        flags_.phase_transfert = 0;
        widgets::MsgBox(this, QStringLiteral("ATTENTION"),
                        QStringLiteral("L'exportation s'est déroulée avec succès !"));
        accept();
        break;
    case ServerExportEnd::Declined:
        widgets::MsgBox(this, QStringLiteral("Confirmation"), QStringLiteral("La copie est abandonnée !"));
        break;
    case ServerExportEnd::PreparationFailed:
        session_.ferme_connexion_ftp();
        Command4->setEnabled(false);
        Label5->clear();
        widgets::MsgBox(this, QStringLiteral("ATTENTION"),
                        QStringLiteral("La préparation de l'export a échoué, rien n'a été envoyé.\n") +
                            outcome.preparation.message(),
                        widgets::MsgIcon::Critical);
        break;
    case ServerExportEnd::Stopped:
        break;
    }
}

void Form5::abandonTransfer() {
    if (flags_.connexion_ftp) {
        Command4->setEnabled(false);
        session_.abandon();
    }
}

// The session has shown nothing yet: the dialog tells why and closes.
void Form5::connectionFailed(const QString& message) {
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    widgets::MsgBox(this, QStringLiteral("ATTENTION"), message, widgets::MsgIcon::Critical);
    QApplication::restoreOverrideCursor();
    close();
}

void Form5::closeEvent(QCloseEvent* event) {
    flags_.phase_transfert = 0;
    session_.fermeture();
    Timer1->stop();
    QDialog::closeEvent(event);
}

}  // namespace kestrane::exchange
