/*
 * Shows a report in a maximised dialog from which it can be printed, whole or by the current page,
 * or saved as PDF. One printer object holds the document, and the preview, the print job and the
 * PDF all read it from there. Two constructors delegate to a third that builds the window; one of
 * them then lays out the report itself, the other only takes the document's name. After the pages
 * change, showPage has to run so that the preview, its arrows and the page count follow.
 */
#include "reports/form8.h"

#include "printing/document_files.h"
#include "printing/page_painter.h"
#include "reports/document_preview.h"
#include "reports/report_names.h"
#include "reports/results_report.h"
#include "widgets/message_box.h"
#include "widgets/mouse_pointer.h"
#include "widgets/toolbar_buttons.h"

#include <QAction>
#include <QLabel>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace kestrane::reports {

namespace {

// The preview never gets lower than 1000 twips.
constexpr double kMinimumPreviewTwips = 1000;

using widgets::ToolbarButton;

// The numbers are those toolbarButton switches on, and they also end the actions' object names, as
// in "Toolbar1_4". They have gaps, so they are not positions in this table.
const ToolbarButton kButtons[] = {
    {1, "Imprime le rapport", "document-print", QStyle::SP_FileIcon},
    {2, "Imprime la page en cours", "document-print-preview", QStyle::SP_FileDialogDetailedView},
    {4, "Configuration de l'imprimante", "document-properties", QStyle::SP_FileDialogInfoView},
    {5, "Créer un fichier Acrobat Reader (.pdf)", "document-save-as", QStyle::SP_DialogSaveButton},
    {7, "Quitter", "application-exit", QStyle::SP_DialogCloseButton},
};

}  // namespace

Form8::Form8(const QString& rep_travail, const platform::Clock& clock, const ResultsReportContent& content,
             QSizeF paper, QWidget* parent)
    : Form8(rep_travail, paper, parent) {
    const widgets::MousePointer hourglass(widgets::PointerShape::Hourglass);
    // The delegated constructor has finished by now, so the preview and status bar that showPage
    // needs exist.
    visu_rapport2(clock, content);
}

Form8::Form8(const QString& rep_travail, const QString& nom_document, QSizeF paper, QWidget* parent)
    : Form8(rep_travail, paper, parent) {
    // Set in the body because a delegating constructor cannot initialise members itself.
    nom_document_ = nom_document;
}

Form8::Form8(const QString& rep_travail, QSizeF paper, QWidget* parent)
    : QDialog(parent), rep_travail_(rep_travail), printer_(paper) {
    setObjectName(QStringLiteral("Form8"));
    setWindowTitle(QStringLiteral("Prévisualisation du Rapport"));
    setWindowState(Qt::WindowMaximized);
    widgets::MousePointer hourglass(widgets::PointerShape::Hourglass);
    buildToolbar();
    preview_ = new DocumentPreview(printer_.document(), this);
    // Converts twips to screen pixels: at 96 dots per inch 1000 twips give 67.
    preview_->setMinimumHeight(qRound(kMinimumPreviewTwips * logicalDpiY() / printing::kTwipsPerInch));
    buildStatusBar();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Toolbar1);
    layout->addWidget(preview_, 1);
    layout->addWidget(StatusBar1);
    // Has to come after the preview and the status bar are built, as it uses both. With no pages
    // yet the count reads "0 Page".
    showPage(1);
}

Form8::~Form8() = default;

void Form8::buildToolbar() {
    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    widgets::addToolbarButtons(*Toolbar1, QStringLiteral("Toolbar1"), kButtons,
                               [this](int index) { toolbarButton(index); });
    // The printer's own settings are reached through the print dialog.
    Toolbar1->findChild<QAction*>(QStringLiteral("Toolbar1_4"))->setEnabled(false);
}

void Form8::buildStatusBar() {
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    const QString panels[] = {QStringLiteral("Rapport"),
                              QStringLiteral("Pour changer de page cliquez sur les flèches ci-contre à gauche"),
                              QString()};  // the page count, told when a page is shown
    for (int i = 0; i < 3; ++i) {
        auto* panel = new QLabel(panels[i], StatusBar1);
        panel->setObjectName(QStringLiteral("StatusBar1_%1").arg(i + 1));
        // Only the hint in the middle takes up spare width.
        StatusBar1->addWidget(panel, i == 1 ? 1 : 0);
    }
    // The window is never so narrow that the hint is cut, the page count
    // (told once a page is shown) keeping room of its own beside it.
    auto* hint = StatusBar1->findChild<QLabel*>(QStringLiteral("StatusBar1_2"));
    hint->setMinimumWidth(hint->sizeHint().width());
    auto* count = StatusBar1->findChild<QLabel*>(QStringLiteral("StatusBar1_3"));
    count->setMinimumWidth(count->fontMetrics().horizontalAdvance(QStringLiteral("99 Pages")));
}

// The preview keeps the number within the document's pages, and the count is read afresh. Both 0
// and 1 take the singular.
void Form8::showPage(int number) {
    preview_->setCurrentPage(number);
    const int count = preview_->pageCount();
    if (auto* panel = StatusBar1->findChild<QLabel*>(QStringLiteral("StatusBar1_3"))) {
        panel->setText(
            QStringLiteral("%1 %2").arg(count).arg(count > 1 ? QStringLiteral("Pages") : QStringLiteral("Page")));
    }
}

int Form8::currentPage() const { return preview_->currentPage(); }

void Form8::visu_rapport2(const platform::Clock& clock, const ResultsReportContent& content) {
    // The qualified name is needed: inside the class the plain one would find this method instead
    // of the free function.
    const ReportOutcome outcome = reports::visu_rapport2(printer_, content, rep_travail_, clock.now());
    nom_document_ = outcome.nom_document;
    showPage(1);
    // The name is stored and the first page selected before this test, so a failed RTF copy costs
    // only a warning and the report can still be viewed and printed.
    if (!outcome.rtf) {
        widgets::MsgBox(parentWidget(), QStringLiteral("Attention"),
                        QStringLiteral("La copie RTF du rapport n'a pas pu être créée.\n") + outcome.rtf.message(),
                        widgets::MsgIcon::Exclamation);
    }
}

void Form8::toolbarButton(int index) {
    switch (index) {
    case 1:
        printPages(1, preview_->pageCount());
        break;
    case 2:
        // Presets a range of one page; the print dialog still lets the user change it.
        printPages(currentPage(), currentPage());
        break;
    case 5:
        writePdf();
        break;
    case 7:
        close();
        break;
    default:
        break;
    }
}

QSizeF Form8::defaultPaper() {
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    // A default-made QPageSize is invalid, so a missing default printer and one without a usable
    // paper size both end in A4. Otherwise points become twips: Letter, 612 by 792 points, gives
    // 12240 by 15840.
    const QPageSize size = printer.isNull() ? QPageSize() : printer.defaultPageSize();
    if (!size.isValid()) {
        return printing::kA4Twips;
    }
    return size.size(QPageSize::Point) * printing::kTwipsPerPoint;
}

// The orientation and paper are set on this print job only, never on the
// printer's own settings.
void Form8::printPages(int first, int last) {
    const printing::Document& document = printer_.document();
    QPrinter printer(QPrinter::HighResolution);
    // Puts the origin at the corner of the paper rather than of the printable area, in keeping
    // with the zero margins set below.
    printer.setFullPage(true);
    printer.setDocName(nom_document_);
    printer.setPageLayout(QPageLayout(
        QPageSize(document.paper / printing::kTwipsPerPoint, QPageSize::Point),
        document.orientation == printing::Orientation::Portrait ? QPageLayout::Portrait : QPageLayout::Landscape,
        QMarginsF()));
    // Set before the dialog is made, so that it opens with the requested pages already chosen.
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(first, last);
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, preview_->pageCount());
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    // The user may have changed the choice in the dialog, so it is read back from the printer.
    // Unless a page range is chosen, the from and to numbers are not used and the job runs from
    // page 1 to the last.
    const bool range = printer.printRange() == QPrinter::PageRange;
    bool printed = false;
    {
        // The block ends the hourglass before a message box can wait for the user.
        widgets::MousePointer hourglass(widgets::PointerShape::Hourglass);
        printed = printing::renderPages(document, printer, range ? printer.fromPage() : 1,
                                        range ? printer.toPage() : preview_->pageCount());
    }
    if (!printed) {
        widgets::MsgBox(this, QStringLiteral("Attention"),
                        QStringLiteral("L'impression n'a pas pu être faite : l'imprimante n'est pas disponible."),
                        widgets::MsgIcon::Exclamation);
    }
}

void Form8::writePdf() {
    const QString fileName = documentFileName(nom_document_, QStringLiteral(".pdf"));
    Status status;
    {
        widgets::MousePointer hourglass(widgets::PointerShape::Hourglass);
        StatusBar1->showMessage(QStringLiteral("Création : ") + fileName);
        // Paints the message at once: savePdf runs before control returns to the event loop, so a
        // merely scheduled repaint would come too late.
        StatusBar1->repaint();
        // Folder and file name are simply joined, so rep_travail_ has to end with "/".
        status = printing::savePdf(printer_.document(), rep_travail_ + fileName, nom_document_);
        StatusBar1->clearMessage();
    }
    // Success is reported as well, since the user chose neither the file name nor the folder and
    // has to be told both.
    if (status) {
        widgets::MsgBox(this, QStringLiteral("Message"),
                        QStringLiteral("La création du fichier a réussi : ") + fileName +
                            QStringLiteral("\nIl se trouve dans le répertoire : ") + rep_travail_);
    } else {
        widgets::MsgBox(this, QStringLiteral("Attention"),
                        QStringLiteral("La création du fichier a échoué : ") + fileName + u'\n' + status.message(),
                        widgets::MsgIcon::Exclamation);
    }
}

}  // namespace kestrane::reports
