// The toolbar Toolbar2 of the flat sorts: clipboard copies, Excel exports,
// print page and help.
#include "analyses/analyses_pane.h"

#include "analyses/flat_sort_export.h"
#include "analyses/form7.h"
#include "chartstate/graph/graph.h"
#include "program/module_variables.h"
#include "widgets/message_box.h"
#include "widgets/mouse_pointer.h"
#include "widgets/toolbar_buttons.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QToolBar>

namespace kestrane::analyses {

namespace {

using widgets::ToolbarButton;

// Buttons 3, 6 and 8 are the separators.
const ToolbarButton kButtons[] = {
    {1, "Copier le graphique dans le presse-papier", "edit-copy", QStyle::SP_FileDialogContentsView},
    {2, "Copie les données du graphique dans le presse papier", "edit-paste", QStyle::SP_FileDialogDetailedView},
    {4, "Exporte les données au format Excel 4", "x-office-spreadsheet", QStyle::SP_DriveFDIcon},
    {5, "Exporte les données au format Excel 5", "x-office-spreadsheet", QStyle::SP_DialogSaveButton},
    {7, "Visualise/Imprime le Tri à plat", "document-print-preview", QStyle::SP_FileIcon},
    {9, "Aide", "help-contents", QStyle::SP_DialogHelpButton},
};

}  // namespace

QToolBar* AnalysesPane::buildToolbar() {
    Toolbar2 = new QToolBar;
    Toolbar2->setObjectName(QStringLiteral("Toolbar2"));
    // The index given to the handler is the number in kButtons, not the position among the six
    // entries, so the cases of Toolbar2_ButtonClick have to follow that table.
    widgets::addToolbarButtons(*Toolbar2, QStringLiteral("Toolbar2"), kButtons,
                               [this](int index) { Toolbar2_ButtonClick(index); });
    return Toolbar2;
}

void AnalysesPane::Toolbar2_ButtonClick(int index) {
    switch (index) {
    case 1:
        Graph1_->setDrawMode(graph::Graph::kCopy);
        break;
    case 2:
        QGuiApplication::clipboard()->setText(Graph1_->QuickData());
        break;
    case 4:
        exportWorkbook(store::MakeTableTarget::Format::Excel40);
        break;
    case 5:
        exportWorkbook(store::MakeTableTarget::Format::Excel50);
        break;
    case 7:
        emit printPageRequested();
        break;
    case 9:
        showHelp();
        break;
    default:
        break;
    }
}

// Runs the export under the guard and the hourglass, then tells the result once both have ended,
// so the message box opens with the normal pointer.
void AnalysesPane::exportWorkbook(store::MakeTableTarget::Format format) {
    // Starts as a failure, so a guard that returns without running the procedure is told as a
    // failed export and not as a success.
    Result<qint64> written = Status::failure(QString());
    // Captures locals by reference: the guard has to run it before returning, never keep it for
    // later.
    const auto procedure = [&] {
        widgets::MousePointer hourglass(widgets::PointerShape::Hourglass);
        // The level is the one runFlatSort last stored in niveau_tri, while the campaign number is
        // read afresh at the click.
        written =
            exporte_tri_plat(RQU_LIBRE_, campaignNumber_(), variables_.niveau_tri, format, variables_.rep_travail);
    };
    if (guard_) {
        guard_(procedure);
    } else {
        procedure();
    }
    if (!written) {
        widgets::MsgBox(this, QStringLiteral("Attention"),
                        QStringLiteral("L'export vers Excel n'a pas pu être fait.\n") + written.message(),
                        widgets::MsgIcon::Exclamation);
        return;
    }
    // Built by the function exporte_tri_plat itself uses for its target, so the name shown is that
    // of the file written.
    const QFileInfo workbook(flatSortWorkbookPath(variables_.rep_travail, format));
    widgets::MsgBox(this, QStringLiteral("Message"),
                    QStringLiteral("La création du fichier a réussi : ") + workbook.fileName() +
                        QStringLiteral("\nIl se trouve dans le répertoire : ") + variables_.rep_travail +
                        QStringLiteral("exporte/"));
}

// One help window at a time, brought forward when it is already open; it
// opens beside the window that holds the pane.
void AnalysesPane::showHelp() {
    // Form7_ is a QPointer: closing the window deletes it through WA_DeleteOnClose and the pointer
    // turns null, so the next call builds a new one. It has no parent, hence the delete in the
    // pane's destructor.
    if (!Form7_) {
        Form7_ = new Form7;
        Form7_->setAttribute(Qt::WA_DeleteOnClose);
        const QScreen* shown = window()->screen();
        if (shown) {
            // Only a new window is placed; one already open stays where the user moved it.
            Form7_->move(Form7::placeBeside(window()->frameGeometry(), Form7_->size(), shown->availableGeometry()));
        }
    }
    // With a runner set, showing and raising the window are left to it.
    if (modelessRunner_) {
        modelessRunner_(*Form7_);
        return;
    }
    Form7_->show();
    Form7_->raise();
    Form7_->activateWindow();
}

}  // namespace kestrane::analyses
