#pragma once

#include "reports/report_source.h"

#include <QLabel>

namespace kestrane::results {
class ResultsPane;
}  // namespace kestrane::results

namespace kestrane::shell {

// The results report's view of the results tab and of the main window's
// status bar and national year, read when the report asks.
class ResultsReportSource : public reports::ReportSource {
public:
    // Everything given must outlive the source.
    ResultsReportSource(const results::ResultsPane& pane, const QLabel& campaignPanel, const QLabel& Label41);

    bool campaignTrimesterSelected() const override;
    QString campaignLabel() const override { return campaignPanel_.text(); }
    QString nationalYear() const override { return Label41_.text(); }
    QString trim_rapport() const override;
    bool vue_nationale() const override;
    std::shared_ptr<const printing::Drawing> meansChart(int level) const override;
    std::shared_ptr<const printing::Drawing> distributionChart(int index) const override;
    QString speedCaption(int index) const override;
    QString weakCaption(int index) const override;
    QString commentText(int number) const override;

private:
    QString caption(const QString& name) const;

    const results::ResultsPane& pane_;
    const QLabel& campaignPanel_;
    const QLabel& Label41_;
};

}  // namespace kestrane::shell
