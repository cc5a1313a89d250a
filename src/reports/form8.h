#pragma once

#include "platform/clock.h"
#include "printing/printer.h"
#include "program/module_variables.h"

#include <QDialog>

class QLabel;
class QStatusBar;
class QToolBar;

namespace kestrane::reports {

class DocumentPreview;
struct ResultsReportContent;

// Form8: the report preview window "Prévisualisation du Rapport". It shows a
// document page by page, prints it and writes it as a PDF file in the work
// folder. It builds the results report itself unless the caller builds its
// own document (impression_tri).
class Form8 : public QDialog {
    Q_OBJECT
public:
    // Loads the window, maximised: builds the results report from `content`,
    // or, when impression_tri is set, clears it and builds nothing. `paper`
    // is the portrait size of the sheets the document is laid out on.
    // `variables`, `clock` and `content` must outlive the window; `content`
    // may be null only with impression_tri set.
    Form8(program::ModuleVariables& variables, const platform::Clock& clock, const ResultsReportContent* content,
          QSizeF paper, QWidget* parent = nullptr);
    ~Form8() override;

    // The document's builder, for a caller that builds its own document.
    printing::Printer& VSPrinter1() { return printer_; }
    // Shows page `number` (from 1) in the preview.
    void showPage(int number);
    int currentPage() const;

    // Builds the two-page results report from the content given, writes its
    // RTF copy and sets nom_document; a copy that cannot be written is told.
    void visu_rapport2();

    // The paper of the default printer, A4 when there is none.
    static QSizeF defaultPaper();

private:
    void buildToolbar();
    void buildStatusBar();
    void toolbarButton(int index);
    void printPages(int first, int last);
    void writePdf();

    program::ModuleVariables& variables_;
    const platform::Clock& clock_;
    const ResultsReportContent* content_;
    printing::Printer printer_;
    QToolBar* Toolbar1 = nullptr;
    DocumentPreview* preview_ = nullptr;
    QStatusBar* StatusBar1 = nullptr;
};

}  // namespace kestrane::reports
