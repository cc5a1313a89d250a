#pragma once

#include "printing/document.h"
#include "results/trimester_results.h"

#include <QString>

#include <array>
#include <memory>

namespace kestrane::reports {

// Everything the results report prints, taken when it is asked for from the
// trimester the results tab shows, so that it prints what the screen shows.
struct ResultsReportContent {
    // A campaign trimester is shown; otherwise a national one.
    bool campaignTrimester = false;
    // The selected campaign's label as the status bar shows it.
    QString campaignLabel;
    // The national school year, "2005-2006"; empty when there is none.
    QString nationalYear;
    // "1" to "3" for a campaign trimester, "4" to "6" for national trimesters 1 to 3.
    QString trim_rapport;
    // The figures shown: the speed and performance tables print the grids'
    // cells as they are.
    results::TrimesterResults results;
    // The global, speed and performance comments of the trimester shown.
    std::array<QString, 3> comments;
    // The mean charts of CE2, CM1, CM2 and the distribution charts 3 × level
    // + test (tests Nar, Doc, Ari), drawn for paper as they stand; a null one
    // leaves its place empty.
    std::array<std::shared_ptr<const printing::Drawing>, results::kLevelCount> meansCharts;
    std::array<std::shared_ptr<const printing::Drawing>, results::kDistributionChartCount> distributionCharts;
};

}  // namespace kestrane::reports
