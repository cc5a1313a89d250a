#include "chartstate/diag/paper_chart.h"
#include "chartstate/diag/diag.h"
#include "chartstate/diag/initial_states.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace kestrane::chartstate {
namespace {

// The places the results report gives its charts, in twips: a mean chart of
// page 1 and a distribution chart of page 2 of an A4 page.
const QRectF kMeansPlace(0, 0, 2976.5, 2525.7);
const QRectF kDistributionPlace(0, 0, 3452.7, 3704.4);

ChartContent contentOf(int chart) {
    DIAG diag;
    diag.setModel(*initialChartState(chart));
    diag.model().setTitleString(0, chart < 3 ? QStringLiteral("CE2 trim 1") : QStringLiteral("CE2 Nar trim 1"));
    diag.model().setSLegendStrings(chart < 3 ? QStringLiteral("2,5\r3,0\r2,0")
                                             : QStringLiteral("28,21%\r0%\r20,51%\r51,28%\r100%"));
    diag.UpdateGraph();
    return diag.content();
}

// Every text of the chart is whole and in sight: inside the chart, wide
// enough for its characters (or its words, over lines), clear of the plot
// and of every other text; the title above the plot, the legend beside it.
TEST(PaperChart, EveryTextIsWholeAndClearOfThePlotAndOtherTexts) {
    const std::pair<int, QRectF> cases[] = {{0, kMeansPlace}, {3, kDistributionPlace}};
    for (const auto& [chart, place] : cases) {
        SCOPED_TRACE(chart);
        const ChartContent content = contentOf(chart);
        const PaperChartLayout layout = layOutPaperChart(content, place);
        ASSERT_FALSE(layout.plot.isEmpty());
        // The plot takes a fair share of the chart.
        EXPECT_GT(layout.plot.width() * layout.plot.height(), place.width() * place.height() / 4);
        ASSERT_FALSE(layout.legend.isEmpty());
        EXPECT_GE(layout.legend.left(), layout.plot.right());
        EXPECT_TRUE(place.contains(layout.legend));
        QStringList texts;
        for (qsizetype i = 0; i < layout.texts.size(); ++i) {
            const auto& text = layout.texts.at(i);
            const QString name = text.drawn.text;
            texts << name;
            EXPECT_TRUE(place.contains(text.drawn.place)) << name.toStdString();
            const QFontMetricsF metrics(text.drawn.font);
            const double along = text.upright ? text.drawn.place.height() : text.drawn.place.width();
            double widest = 0;
            for (const QString& word : name.split(u' ')) {
                widest = std::max(widest, metrics.horizontalAdvance(word));
            }
            EXPECT_LE(widest, along + 0.5) << name.toStdString();
            const bool inLegend = layout.legend.contains(text.drawn.place);
            EXPECT_FALSE(text.drawn.place.intersects(layout.plot)) << name.toStdString();
            for (qsizetype j = i + 1; j < layout.texts.size(); ++j) {
                EXPECT_FALSE(text.drawn.place.intersects(layout.texts.at(j).drawn.place))
                    << name.toStdString() << " / " << layout.texts.at(j).drawn.text.toStdString();
            }
            if (!inLegend && i == 0) {
                EXPECT_LE(text.drawn.place.bottom(), layout.plot.top()) << "the title is above the plot";
            }
        }
        EXPECT_EQ(texts.first(), chart < 3 ? QStringLiteral("CE2 trim 1") : QStringLiteral("CE2 Nar trim 1"));
        for (const QString& label : chart < 3 ? QStringList{"NAR", "DOC", "ARI", "0", "2", "4"}
                                              : QStringList{"Cat. 1", "Non passé", "0", "50", "100"}) {
            EXPECT_TRUE(texts.contains(label)) << label.toStdString();
        }
    }
}

// Drawn into a picture, the chart shows its bars in their colours.
TEST(PaperChart, DrawsTheBarsInTheirColours) {
    const ChartContent content = contentOf(3);
    QImage image(QSize(345, 370), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(0.1, 0.1);
    paintPaperChart(painter, content, kDistributionPlace);
    painter.end();
    const PaperChartLayout layout = layOutPaperChart(content, kDistributionPlace);
    const double category = layout.plot.width() / 5;
    // The first bar (40 of 100, green) at the bottom of the first category.
    const QPoint inFirstBar(qRound((layout.plot.left() + category / 2) / 10),
                            qRound((layout.plot.bottom() - 100) / 10));
    EXPECT_EQ(image.pixelColor(inFirstBar), QColor(Qt::green));
    // Nothing above 40 % in the first category.
    const QPoint aboveFirstBar(inFirstBar.x(), qRound((layout.plot.bottom() - layout.plot.height() * 0.6) / 10));
    EXPECT_NE(image.pixelColor(aboveFirstBar), QColor(Qt::green));
}

}  // namespace
}  // namespace kestrane::chartstate
