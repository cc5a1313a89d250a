#pragma once

#include "printing/document.h"

#include <QString>

#include <memory>

namespace kestrane::reports {

// What the results report reads from the results tab and the main window at
// the moment it is built, so that it prints what the screen shows.
class ReportSource {
public:
    virtual ~ReportSource() = default;

    // One of the campaign's trimester options is selected; otherwise the tab
    // shows a national trimester.
    virtual bool campaignTrimesterSelected() const = 0;
    // The selected campaign's label as the status bar shows it.
    virtual QString campaignLabel() const = 0;
    // The national school year as Label41 shows it.
    virtual QString nationalYear() const = 0;
    // "1" to "6": the trimester option shown (4 to 6 national).
    virtual QString trim_rapport() const = 0;
    // The tab shows a national trimester: the national comment boxes apply.
    virtual bool vue_nationale() const = 0;

    // The mean chart of a level (0 CE2, 1 CM1, 2 CM2) as it stands now, drawn
    // for paper; null when the chart gives none.
    virtual std::shared_ptr<const printing::Drawing> meansChart(int level) const = 0;
    // The distribution chart 3 × level + test (tests 0 Nar, 1 Doc, 2 Ari).
    virtual std::shared_ptr<const printing::Drawing> distributionChart(int index) const = 0;

    // The caption of the speed grid's cell Label32(index), 0 to 17.
    virtual QString speedCaption(int index) const = 0;
    // The caption of the weak-results grid's cell Label35(index), 0 to 29.
    virtual QString weakCaption(int index) const = 0;
    // The text of the comment box Text<number>: 2, 5, 6 for the campaign's
    // global, speed and performance comments, 7, 8, 9 for the national ones.
    virtual QString commentText(int number) const = 0;
};

}  // namespace kestrane::reports
