// The results report, opened by "Rapport" on the results tab.
#include "shell/form1.h"

#include "reports/form8.h"
#include "results/results_pane.h"
#include "shell/results_report_source.h"

namespace kestrane::shell {

void Form1::showReport() {
    variables_.saute_activation = true;
    const ResultsReportSource source(*resultsPane_, *StatusBar1Panel1, *Label41);
    reports::Form8 preview(variables_, clock_, &source, reports::Form8::defaultPaper(), this);
    preview.exec();
}

}  // namespace kestrane::shell
