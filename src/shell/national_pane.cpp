/*
 * Builds the national page from top to bottom and turns its button clicks into signals, so the
 * work itself is done by whoever connects to them. That code reports back through the label and
 * progress bars the accessors return. The national export part can be hidden, while the district
 * part below it stays.
 */
#include "shell/national_pane.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace kestrane::shell {

namespace {

QLabel* namedLabel(const QString& name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

QPushButton* namedButton(const QString& name, const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

// A new QProgressBar has a value below its minimum and counts as not started; setting 0 makes it
// begin at the empty end of its range.
QProgressBar* namedProgressBar(const QString& name, QWidget* parent) {
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(name);
    bar->setValue(0);
    return bar;
}

}  // namespace

NationalPane::NationalPane(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("VideoSoftElastic20"));
    // Giving the layout `this` installs it on the page, so the rows added later are laid out
    // without another call.
    auto* national = new QVBoxLayout(this);
    national->addWidget(new QLabel(QStringLiteral("Cette fenêtre est réservée à l'équipe nationale"), this));
    // Kept in a member, unlike the district buttons, because setNationalTeam needs it again.
    VideoSoftElastic21 = namedButton(QStringLiteral("VideoSoftElastic21"), QStringLiteral("Export national"), this);
    connect(VideoSoftElastic21, &QPushButton::clicked, this, &NationalPane::nationalExportClicked);
    auto* exportRow = new QHBoxLayout;
    auto* exportText = namedLabel(QStringLiteral("nationalExportText"),
                                  QStringLiteral("En appuyant le le bouton ci-contre, la campagne en cours sera "
                                                 "exportée vers INTERNET et sera considérée comme les résultats "
                                                 "nationaux."),
                                  this);
    // Without wrapping, the long sentence would set the minimum width of the whole page.
    exportText->setWordWrap(true);
    exportRow->addWidget(exportText, 1);
    exportRow->addWidget(VideoSoftElastic21);
    national->addLayout(exportRow);
    // Starts empty; the export writes its text here through exportReport().
    Label38 = namedLabel(QStringLiteral("Label38"), QString(), this);
    national->addWidget(Label38);
    ProgressBar2 = namedProgressBar(QStringLiteral("ProgressBar2"), this);
    national->addWidget(ProgressBar2);
    // Makes one district button per call and ties it to the signal given as a member pointer. Call
    // order is order on the page, since each call appends to the layout. AlignLeft keeps a button
    // at its natural width instead of stretching it across the page.
    const auto districtButton = [this, national](const QString& name, const QString& caption,
                                                 void (NationalPane::*clicked)()) {
        QPushButton* button = namedButton(name, caption, this);
        connect(button, &QPushButton::clicked, this, clicked);
        national->addWidget(button, 0, Qt::AlignLeft);
    };
    districtButton(QStringLiteral("VideoSoftElastic22"),
                   QStringLiteral("Import depuis Internet des résultats des KRP dans la campagne en cours"),
                   &NationalPane::districtResultsImportClicked);
    districtButton(QStringLiteral("VideoSoftElastic3"),
                   QStringLiteral("Récupération des résultats des KRPsur le disque dur"),
                   &NationalPane::districtResultsRecoveryClicked);
    districtButton(QStringLiteral("Command4"), QStringLiteral("Incorpore dans campagne"),
                   &NationalPane::incorporationClicked);
    ProgressBar4 = namedProgressBar(QStringLiteral("ProgressBar4"), this);
    national->addWidget(ProgressBar4);
    national->addStretch();
}

// Changes visibility only: signals stay connected, and the explanatory text, the district buttons
// and ProgressBar4 are not touched. It can be called again whenever the answer changes.
void NationalPane::setNationalTeam(bool nationalTeam) {
    // The casts give the braced list a single element type, without which the loop would not
    // compile.
    for (QWidget* control : {static_cast<QWidget*>(VideoSoftElastic21), static_cast<QWidget*>(Label38),
                             static_cast<QWidget*>(ProgressBar2)}) {
        control->setVisible(nationalTeam);
    }
}

}  // namespace kestrane::shell
