// Feeds arbitrary bytes to the chart-state reader. A state that reads must
// survive the round trip: its encoding reads back, and encodes to the same
// bytes again. It is then drawn offscreen as the chart control draws it on
// screen, enlarged and on paper, so that a state whose drawing is slow or
// huge is found (libFuzzer's -timeout and -rss_limit_mb).
#include "chartstate/chart_state_format.h"
#include "chartstate/diag/diag.h"
#include "chartstate/diag/paper_chart_drawing.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using kestrane::chartstate::ChartModel;
using kestrane::chartstate::ChartStateReader;
using kestrane::chartstate::DIAG;
using kestrane::chartstate::encodeChartState;
using kestrane::chartstate::PaperChartDrawing;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(*argc, *argv);
    return 0;
}

namespace {

// The sizes of a chart on the results tab and enlarged, as pixels.
const QSize kOnScreen(215, 150);
const QSize kEnlarged(1024, 512);

void draw(const ChartModel& model) {
    DIAG chart;
    chart.resize(kOnScreen);
    chart.setModel(model);
    if (chart.renderImage().isNull() || chart.enlargedImage(kEnlarged).isNull()) {
        std::abort();
    }
    static_cast<void>(chart.drawnTexts());
    QImage paper(kOnScreen * 2, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&paper);
    PaperChartDrawing(chart.content()).paint(painter, QRectF(QPointF(0, 0), QSizeF(paper.size())));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ChartModel model;
    ChartStateReader reader;
    if (!reader.read(QByteArrayView(data, static_cast<qsizetype>(size)), model)) {
        return 0;
    }
    const QByteArray encoded = encodeChartState(model);
    ChartModel reread;
    if (!ChartStateReader().read(encoded, reread) || encodeChartState(reread) != encoded) {
        std::abort();
    }
    draw(model);
    return 0;
}
