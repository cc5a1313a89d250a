/*
 * Builds the import pane in its constructor and then only reports what the user does. The two
 * print buttons are forwarded as signals of the pane, while the two import buttons are handed out
 * by accessors for their clicks to be connected elsewhere. The operation list stands beside the
 * import buttons, above the report.
 */
#include "shell/import_pane.h"

#include "campaigns/operations_panel.h"
#include "widgets/import_report_list.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kestrane::shell {

namespace {

// The object name makes the button reachable through findChild. The parent owns the button, so no
// caller deletes it.
QPushButton* namedButton(const QString& name, const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

}  // namespace

ImportPane::ImportPane(QWidget* parent) : QWidget(parent) {
    VideoSoftElastic4_1 =
        namedButton(QStringLiteral("VideoSoftElastic4_1"), QStringLiteral("Importer données Ecole"), this);
    VideoSoftElastic18_0 =
        namedButton(QStringLiteral("VideoSoftElastic18_0"), QStringLiteral("Importer campagne complète"), this);
    // Both import commands start disabled; the pane has no code that enables them, so the holder
    // of the pane does it through schoolImportButton() and campaignImportButton().
    VideoSoftElastic4_1->setEnabled(false);
    VideoSoftElastic18_0->setEnabled(false);
    operations_ = new campaigns::OperationsPanel(this);

    auto* title = new QLabel(QStringLiteral("Compte-rendu de l'importation"), this);
    List4 = new widgets::ImportReportList(this);
    auto* print = namedButton(QStringLiteral("Command2"), QStringLiteral("Imprime le compte-rendu"), this);
    // A signal connected to a signal: the click leaves the pane as its own signal, and the pane
    // needs no knowledge of printing.
    connect(print, &QPushButton::clicked, this, &ImportPane::printReportClicked);
    auto* printToFile =
        namedButton(QStringLiteral("Command7"), QStringLiteral("Créer un fichier Acrobat Reader (.pdf)"), this);
    connect(printToFile, &QPushButton::clicked, this, &ImportPane::printReportToFileClicked);

    auto* commands = new QVBoxLayout;
    commands->addWidget(VideoSoftElastic4_1);
    commands->addWidget(VideoSoftElastic18_0);
    commands->addStretch();
    auto* top = new QHBoxLayout;
    top->addLayout(commands);
    top->addWidget(operations_, 1);

    auto* reportHeader = new QHBoxLayout;
    reportHeader->addWidget(title, 1);
    reportHeader->addWidget(print);
    reportHeader->addWidget(printToFile);

    auto* layout = new QVBoxLayout(this);
    // Stretch 3 against 2: the upper part gets about three fifths of the spare height and the
    // report two fifths, while the header row, with no stretch, keeps its natural height.
    layout->addLayout(top, 3);
    layout->addLayout(reportHeader);
    layout->addWidget(List4, 2);
}

}  // namespace kestrane::shell
