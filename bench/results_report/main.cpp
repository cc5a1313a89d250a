// Time of the two-page results report: building it with its twelve charts
// drawn, writing its RTF copy, and writing its PDF file.
#include "chartstate/diag/diag.h"
#include "chartstate/diag/initial_states.h"
#include "chartstate/diag/paper_chart_drawing.h"
#include "printing/document_files.h"
#include "reports/results_report.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <memory>

using namespace kestrane;

namespace {

// A results tab: the charts in their initial state, every grid cell filled.
reports::ResultsReportContent benchTab() {
    // Called before the timed loops, so filling the cells and making the drawing objects is not
    // part of the measured time.
    reports::ResultsReportContent content;
    content.campaignTrimester = true;
    content.campaignLabel = QStringLiteral("Circonscription Nord");
    content.trim_rapport = QStringLiteral("2");
    for (std::size_t i = 0; i < content.results.speedCells.size(); ++i) {
        // The cells differ from one another: the first reads "40,5 %", the second "41,5 %".
        content.results.speedCells.at(i) = QStringLiteral("%1,5 %").arg(40 + i);
    }
    for (std::size_t i = 0; i < content.results.weakCells.size(); ++i) {
        content.results.weakCells.at(i) = QString::number(100 + i);
    }
    content.comments.fill(QStringLiteral("Les élèves de CE2 lisent mieux les textes narratifs que les documentaires."));
    for (int i = 0; i < chartstate::kInitialChartCount; ++i) {
        chartstate::DIAG chart(i);
        chart.setModel(*chartstate::initialChartState(i));
        auto drawing = std::make_shared<chartstate::PaperChartDrawing>(chart.content());
        // The initial states hold the means charts first, one per level, then the distribution
        // charts. Subtracting kLevelCount restarts the index, so the chart numbered kLevelCount
        // goes to distribution slot 0. at() throws if the counts ever stop matching the arrays.
        if (i < results::kLevelCount) {
            content.meansCharts.at(static_cast<std::size_t>(i)) = drawing;
        } else {
            content.distributionCharts.at(static_cast<std::size_t>(i - results::kLevelCount)) = drawing;
        }
    }
    return content;
}

// A fixed moment rather than the clock, so every iteration and every run builds the report with
// the same date and time.
const QDateTime kMoment(QDate(2006, 3, 5), QTime(14, 7, 9));

void BM_ReportBuiltWithItsRtfCopy(benchmark::State& state) {
    const reports::ResultsReportContent tab = benchTab();
    QTemporaryDir folder;
    for (auto _ : state) {
        // Each iteration has a printer of its own, so a report never starts from the document of
        // the one before; making it is part of the time.
        printing::Printer printer;
        // QTemporaryDir::path() has no separator at its end, hence the added slash.
        const auto outcome = reports::visu_rapport2(printer, tab, folder.path() + u'/', kMoment);
        if (!outcome.rtf) {
            state.SkipWithError("the RTF copy could not be written");
        }
    }
}
BENCHMARK(BM_ReportBuiltWithItsRtfCopy)->Unit(benchmark::kMillisecond);

// Does the same work as BM_ReportBuiltWithItsRtfCopy and then saves the printer's document as PDF,
// so the difference between the two times is roughly the cost of the PDF.
void BM_ReportBuiltWithRtfAndPdf(benchmark::State& state) {
    const reports::ResultsReportContent tab = benchTab();
    QTemporaryDir folder;
    for (auto _ : state) {
        printing::Printer printer;
        const auto outcome = reports::visu_rapport2(printer, tab, folder.path() + u'/', kMoment);
        // The document exists only once visu_rapport2() has filled the printer, and its name comes
        // from that call's outcome, so this step must follow it. Every iteration writes to the
        // same r.pdf.
        const auto pdf =
            printing::savePdf(printer.document(), folder.filePath(QStringLiteral("r.pdf")), outcome.nom_document);
        if (!outcome.rtf || !pdf) {
            state.SkipWithError("a file could not be written");
        }
    }
}
BENCHMARK(BM_ReportBuiltWithRtfAndPdf)->Unit(benchmark::kMillisecond);

}  // namespace
