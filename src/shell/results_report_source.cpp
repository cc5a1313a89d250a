/*
 * Answers the report's questions by reading the results pane and two labels of the window at the
 * moment of each call; nothing is cached, so two calls may differ if the user changes something
 * between them. Some answers come from the pane's own methods, others from child widgets looked up
 * by object name.
 */
#include "shell/results_report_source.h"

#include "chartstate/diag/diag.h"
#include "chartstate/diag/paper_chart_drawing.h"
#include "results/results_pane.h"

#include <QPlainTextEdit>
#include <QRadioButton>

namespace kestrane::shell {

// Stores references only, hence the lifetime rule given in the header.
ResultsReportSource::ResultsReportSource(const results::ResultsPane& pane, const QLabel& campaignPanel,
                                         const QLabel& Label41)
    : pane_(pane), campaignPanel_(campaignPanel), Label41_(Label41) {}

// True when one of Option6_0, Option6_1 and Option6_2 is checked. A button that is not found
// counts as unchecked, so renaming one of them silently changes the answer.
bool ResultsReportSource::campaignTrimesterSelected() const {
    for (int index = 0; index < 3; ++index) {
        const auto* option = pane_.findChild<QRadioButton*>(QStringLiteral("Option6_%1").arg(index));
        if (option && option->isChecked()) {
            return true;
        }
    }
    return false;
}

QString ResultsReportSource::trim_rapport() const { return pane_.trim_rapport(); }

bool ResultsReportSource::vue_nationale() const { return pane_.vue_nationale(); }

// The charts are taken as they stand, without the clipboard, which stays the user's.
std::shared_ptr<const printing::Drawing> ResultsReportSource::meansChart(int level) const {
    // Each call builds a new drawing from the chart's present content.
    return std::make_shared<chartstate::PaperChartDrawing>(pane_.DIAG1(level)->content());
}

std::shared_ptr<const printing::Drawing> ResultsReportSource::distributionChart(int index) const {
    return std::make_shared<chartstate::PaperChartDrawing>(pane_.DIAG2(index)->content());
}

QString ResultsReportSource::speedCaption(int index) const { return caption(QStringLiteral("Label32_%1").arg(index)); }

QString ResultsReportSource::weakCaption(int index) const { return caption(QStringLiteral("Label35_%1").arg(index)); }

// Number 3, for instance, reads the box named Text3. If no such box exists the text is empty, not
// an error.
QString ResultsReportSource::commentText(int number) const {
    const auto* box = pane_.findChild<QPlainTextEdit*>(QStringLiteral("Text%1").arg(number));
    return box ? box->toPlainText() : QString();
}

// Shared by speedCaption and weakCaption; a label that is not found gives an empty caption.
QString ResultsReportSource::caption(const QString& name) const {
    const auto* label = pane_.findChild<QLabel*>(name);
    return label ? label->text() : QString();
}

}  // namespace kestrane::shell
