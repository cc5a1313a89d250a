// The results report, opened by "Rapport" on the results tab, and a chart of
// the tab shown enlarged when it is clicked.
#include "shell/form1.h"

#include "analyses/form2.h"
#include "chartstate/diag/diag.h"
#include "reports/form8.h"
#include "results/results_pane.h"
#include "shell/results_report_content.h"

#include <QLabel>

namespace kestrane::shell {

void Form1::showReport() {
    const reports::ResultsReportContent content = shownReportContent(*resultsPane_, StatusBar1Panel1->text());
    reports::Form8 preview(variables_.rep_travail, clock_, content, reports::Form8::defaultPaper(), this);
    execModal(preview);
}

void Form1::showChartEnlarged(chartstate::DIAG* chart) {
    analyses::Form2 enlarged([chart](QSize size) { return chart->enlargedImage(size); }, this);
    enlarged.setTextSource([chart](QSize size) { return chart->enlargedTexts(size); });
    execModal(enlarged);
}

}  // namespace kestrane::shell
