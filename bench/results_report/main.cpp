// Time of the two-page results report: building it with its twelve charts
// drawn, writing its RTF copy, and writing its PDF file.
#include "chartstate/diag/diag.h"
#include "chartstate/diag/initial_states.h"
#include "chartstate/diag/paper_chart_drawing.h"
#include "printing/document_files.h"
#include "reports/results_report.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <array>
#include <memory>

using namespace kestrane;

namespace {

// A results tab: the charts in their initial state, every grid cell filled.
class BenchTab : public reports::ReportSource {
public:
    BenchTab() {
        for (int i = 0; i < chartstate::kInitialChartCount; ++i) {
            charts_[static_cast<std::size_t>(i)] = std::make_unique<chartstate::DIAG>(i);
            charts_[static_cast<std::size_t>(i)]->setModel(*chartstate::initialChartState(i));
        }
    }

    bool campaignTrimesterSelected() const override { return true; }
    QString campaignLabel() const override { return QStringLiteral("Circonscription Nord"); }
    QString nationalYear() const override { return QString(); }
    QString trim_rapport() const override { return QStringLiteral("2"); }
    bool vue_nationale() const override { return false; }
    std::shared_ptr<const printing::Drawing> meansChart(int level) const override {
        return std::make_shared<chartstate::PaperChartDrawing>(charts_[static_cast<std::size_t>(level)]->content());
    }
    std::shared_ptr<const printing::Drawing> distributionChart(int index) const override {
        return std::make_shared<chartstate::PaperChartDrawing>(charts_[static_cast<std::size_t>(3 + index)]->content());
    }
    QString speedCaption(int index) const override { return QStringLiteral("%1,5 %").arg(40 + index); }
    QString weakCaption(int index) const override { return QString::number(100 + index); }
    QString commentText(int /*number*/) const override {
        return QStringLiteral("Les élèves de CE2 lisent mieux les textes narratifs que les documentaires.");
    }

private:
    std::array<std::unique_ptr<chartstate::DIAG>, chartstate::kInitialChartCount> charts_;
};

const QDateTime kMoment(QDate(2006, 3, 5), QTime(14, 7, 9));

void BM_ReportBuiltWithItsRtfCopy(benchmark::State& state) {
    BenchTab tab;
    QTemporaryDir folder;
    for (auto _ : state) {
        printing::Printer printer;
        const auto outcome = reports::visu_rapport2(printer, tab, folder.path() + u'/', kMoment);
        if (!outcome.rtf) {
            state.SkipWithError("the RTF copy could not be written");
        }
    }
}
BENCHMARK(BM_ReportBuiltWithItsRtfCopy)->Unit(benchmark::kMillisecond);

void BM_ReportBuiltWithRtfAndPdf(benchmark::State& state) {
    BenchTab tab;
    QTemporaryDir folder;
    for (auto _ : state) {
        printing::Printer printer;
        const auto outcome = reports::visu_rapport2(printer, tab, folder.path() + u'/', kMoment);
        const auto pdf =
            printing::savePdf(printer.document(), folder.filePath(QStringLiteral("r.pdf")), outcome.nom_document);
        if (!outcome.rtf || !pdf) {
            state.SkipWithError("a file could not be written");
        }
    }
}
BENCHMARK(BM_ReportBuiltWithRtfAndPdf)->Unit(benchmark::kMillisecond);

}  // namespace
