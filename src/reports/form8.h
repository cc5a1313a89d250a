#pragma once

#include "platform/clock.h"
#include "printing/printer.h"

#include <QDialog>

class QLabel;
class QStatusBar;
class QToolBar;

namespace kestrane::reports {

class DocumentPreview;
struct ResultsReportContent;

// Form8: the report preview window "Prévisualisation du Rapport". It shows a
// document page by page, prints it and writes it as a PDF file in the work
// folder `rep_travail`. It builds the results report itself, or shows the
// document its caller builds.
class Form8 : public QDialog {
    Q_OBJECT
public:
    // Loads the window, maximised, and builds the results report from
    // `content`. `paper` is the portrait size of the sheets the document is
    // laid out on. `clock` and `content` must outlive the window.
    Form8(const QString& rep_travail, const platform::Clock& clock, const ResultsReportContent& content, QSizeF paper,
          QWidget* parent = nullptr);
    // Loads the window, maximised and empty, for a document named
    // `nom_document` that the caller builds through VSPrinter1().
    Form8(const QString& rep_travail, const QString& nom_document, QSizeF paper, QWidget* parent = nullptr);
    ~Form8() override;

    // The document's builder, for a caller that builds its own document.
    printing::Printer& VSPrinter1() { return printer_; }
    // Shows page `number` (from 1) in the preview.
    void showPage(int number);
    int currentPage() const;

    // The paper of the default printer, A4 when there is none.
    static QSizeF defaultPaper();

private:
    Form8(const QString& rep_travail, QSizeF paper, QWidget* parent);
    // Builds the two-page results report from `content`, writes its RTF copy
    // and names the document; a copy that cannot be written is told.
    void visu_rapport2(const platform::Clock& clock, const ResultsReportContent& content);
    void buildToolbar();
    void buildStatusBar();
    void toolbarButton(int index);
    void printPages(int first, int last);
    void writePdf();

    QString rep_travail_;
    QString nom_document_;
    printing::Printer printer_;
    QToolBar* Toolbar1 = nullptr;
    DocumentPreview* preview_ = nullptr;
    QStatusBar* StatusBar1 = nullptr;
};

}  // namespace kestrane::reports
