#pragma once

#include "reports/results_report_content.h"

namespace kestrane::results {
class ResultsPane;
}  // namespace kestrane::results

namespace kestrane::shell {

// The results report's content taken from the trimester `pane` shows now:
// its figures, its comments, its national year and its charts as drawn,
// with `campaignLabel` (the status bar's) for a campaign trimester.
reports::ResultsReportContent shownReportContent(const results::ResultsPane& pane, const QString& campaignLabel);

}  // namespace kestrane::shell
