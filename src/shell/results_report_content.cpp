/*
 * Copies what the results pane shows into one content value for the report. Figures and texts come
 * first, then the charts, each wrapped as a drawing for paper.
 */
#include "shell/results_report_content.h"

#include "chartstate/diag/diag.h"
#include "chartstate/diag/paper_chart_drawing.h"
#include "results/results_pane.h"

namespace kestrane::shell {

reports::ResultsReportContent shownReportContent(const results::ResultsPane& pane, const QString& campaignLabel) {
    // The values are matched to the fields by position, so their order must follow the structure's
    // declaration. The two empty braces at the end are the chart containers, which the loops below
    // fill.
    reports::ResultsReportContent content{pane.campaignTrimesterSelected(),
                                          campaignLabel,
                                          pane.nationalYear(),
                                          pane.trim_rapport(),
                                          pane.shownResults(),
                                          pane.shownComments(),
                                          {},
                                          {}};
    // The charts are taken as they stand, without the clipboard, which stays the user's.
    for (int level = 0; level < results::kLevelCount; ++level) {
        // at() checks the index, so a level count larger than the container throws instead of
        // writing past its end.
        content.meansCharts.at(static_cast<std::size_t>(level)) =
            std::make_shared<chartstate::PaperChartDrawing>(pane.DIAG1(level)->content());
    }
    for (int index = 0; index < results::kDistributionChartCount; ++index) {
        content.distributionCharts.at(static_cast<std::size_t>(index)) =
            std::make_shared<chartstate::PaperChartDrawing>(pane.DIAG2(index)->content());
    }
    return content;
}

}  // namespace kestrane::shell
