/*
 * Drives the chart widget as a whole: it loads delivered templates, fills them with results, and
 * checks the picture through sampled pixels and the list of drawn texts. Data and settings go in
 * through chart.model(), and the fill helpers call UpdateGraph once they are done. Expected
 * positions come from the plot and legend areas in the model, which are fractions of the image
 * size. Further tests cover texts and states that are awkward to draw, clicks, the clipboard, the
 * extent written on saving, fonts and the built-in initial states.
 */
#include "chartstate/diag/diag.h"
#include "chartstate/chart_state_file.h"
#include "chartstate/chart_state_format.h"
#include "chartstate/diag/chart_style.h"
#include "chartstate/diag/initial_states.h"

#include "state_bytes.h"
#include "support/succeeded.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <cmath>

namespace kestrane::chartstate {
namespace {

const QString kDelivered = QStringLiteral(KESTRANE_DELIVERED_DIR "/");

// Colours as the results computation sets them, group 0 to 4.
const QList<qint32> kCategoryColours = {0x0000FF00, 0x00FFFF00, 0x000000FF, 0x0000FFFF, 0x00FF0000};

// Gives group g its share at point g and leaves the other 20 of the 25 values at 0, so each
// category shows a single bar in its own group's colour. The x values are repeated once per group
// to match the 25 of y. The return type has to be void because ASSERT_TRUE returns without a
// value.
void fillDistribution(DIAG& chart, const QList<double>& shares) {
    QList<double> x;
    QList<double> y(25, 0.0);
    for (int g = 0; g < 5; ++g) {
        chart.model().setGPlotLineColor(0, g, kCategoryColours.at(g));
        x.append(g + 1);
        // The diagonal of a 5 by 5 table has its entries 6 apart: 0, 6, 12, 18 and 24.
        y[6 * g] = shares.at(g);
    }
    chart.model().setSLegendStrings(QStringLiteral("10%\r20%\r30%\r40%\r50%"));
    ASSERT_TRUE(chart.model().DefineGroupDataSet(0, QStringLiteral("First"), x + x + x + x + x, y, 5, 5));
    chart.model().setTitleString(0, QStringLiteral("CE2 Nar trim 1"));
    // Keeps axis 1 on the template's range of 0 to 100 instead of fitting it to the largest share.
    chart.model().setAxisAutoAxis(1, false);
    chart.UpdateGraph();
}

// Accepts a difference of up to 8 in each channel, so that slight blending or rounding in the
// drawing does not count as another colour.
bool near(QRgb pixel, const QColor& expected) {
    const QColor c(pixel);
    return std::abs(c.red() - expected.red()) <= 8 && std::abs(c.green() - expected.green()) <= 8 &&
           std::abs(c.blue() - expected.blue()) <= 8;
}

// The distribution's bars in `image`, drawn from `m` at the image's size:
// bar g stands in group g's colour from the bottom of the plot, and the plot
// above its share (10 to 50 of 100) shows another colour.
void expectBarsInGroupColours(const QImage& image, const ChartModel& m) {
    const QSize size = image.size();
    // Image rows count downwards, so the bottom edge has the larger fraction and heights above the
    // axis are subtracted from it.
    const double left = m.real(SingleProperty::LeftPlotArea) * size.width();
    const double width = (m.real(SingleProperty::RightPlotArea) - m.real(SingleProperty::LeftPlotArea)) * size.width();
    const double bottom = m.real(SingleProperty::BottomPlotArea) * size.height();
    const double height =
        (m.real(SingleProperty::BottomPlotArea) - m.real(SingleProperty::TopPlotArea)) * size.height();
    for (int g = 0; g < 5; ++g) {
        SCOPED_TRACE(g);
        const QColor colour = fromColorRef(kCategoryColours.at(g));
        // The middle of category g's fifth of the plot: for g = 2 this is left + width / 2.
        const int x = int(left + (g + 0.5) * width / 5);
        // 5 % of the plot height is inside even the shortest bar, which reaches 10 %.
        EXPECT_TRUE(near(image.pixel(x, int(bottom - 0.05 * height)), colour));
        // Bar g ends at 0.1 * (g + 1) of the height and this samples 0.05 above that: for g = 0 at
        // 0.15, between its own top and the 0.2 of the next bar.
        EXPECT_FALSE(near(image.pixel(x, int(bottom - (0.1 * g + 0.15) * height)), colour));
    }
}

TEST(Diag, BarsAndLegendShowTheGroupColours) {
    DIAG chart(4);
    ASSERT_TRUE(chart.SerializeLoadFile(kDelivered + QStringLiteral("Categ.ser")));
    chart.model().setSingle(SingleProperty::SLegendFontSize, 12);  // markers large enough to count
    fillDistribution(chart, {10, 20, 30, 40, 50});
    const QSize size(800, 500);
    const QImage image = chart.renderImage(size);
    ASSERT_EQ(image.size(), size);
    const ChartModel& m = chart.model();
    expectBarsInGroupColours(image, m);
    const QRect legend(QPoint(int(m.real(SingleProperty::SLegendLeft) * size.width()),
                              int(m.real(SingleProperty::SLegendTop) * size.height())),
                       QPoint(int(m.real(SingleProperty::SLegendRight) * size.width()),
                              int(m.real(SingleProperty::SLegendBottom) * size.height())));
    for (int g = 0; g < 5; ++g) {
        SCOPED_TRACE(g);
        const QColor colour = fromColorRef(kCategoryColours.at(g));
        // Counts matching pixels over the whole legend, so the test does not depend on where
        // exactly each marker is drawn.
        int legendPixels = 0;
        for (int lx = legend.left(); lx < legend.right(); ++lx) {
            for (int ly = legend.top(); ly < legend.bottom(); ++ly) {
                legendPixels += near(image.pixel(lx, ly), colour) ? 1 : 0;
            }
        }
        EXPECT_GT(legendPixels, 10);
    }
}

// The same diagonal layout as fillDistribution for 3 groups: the means go to entries 0, 4 and 8 of
// y. The value axis is left as the template sets it.
void fillMeans(DIAG& chart, const QList<double>& means) {
    QList<double> x;
    QList<double> y(9, 0.0);
    for (int g = 0; g < 3; ++g) {
        x.append(g + 1);
        y[4 * g] = means.at(g);
    }
    chart.model().setSLegendStrings(QStringLiteral("2,6\r3,0\r1,8"));
    ASSERT_TRUE(chart.model().DefineGroupDataSet(0, QStringLiteral("First"), x + x + x, y, 3, 3));
    chart.model().setTitleString(0, QStringLiteral("CM2 trim 3"));
    chart.UpdateGraph();
}

struct ResultChart {
    const char* name;
    const char* file;
    // A plain function pointer, so the lambdas given for it must not capture anything.
    void (*fill)(DIAG&);
    QStringList texts;
};

// Filled as the results computation fills them, at the sizes they take on the
// results tab of the 800 x 600 window and larger, the result charts draw
// every text whole, at 8 points at least, inside the chart and apart from each
// other: the value axis up to its top, every category, every legend entry and
// the title.
TEST(Diag, ResultChartsDrawEveryTextWholeAndLegible) {
    const ResultChart charts[] = {
        {"means",
         "NarDocAri.ser",
         [](DIAG& chart) {
             fillMeans(chart, {2.6, 3.0, 1.8});
         },
         {"CM2 trim 3", "0", "2", "4", "NAR", "DOC", "ARI", "2,6", "3,0", "1,8"}},
        {"distribution",
         "Categ.ser",
         [](DIAG& chart) {
             fillDistribution(chart, {10, 20, 30, 40, 50});
         },
         {"CE2 Nar trim 1", "0", "50", "100", "Cat. 1", "Cat. 2", "Cat. 3", "Cat. 4", "Non pass\u00e9", "10%", "20%",
          "30%", "40%", "50%"}},
    };
    for (const ResultChart& look : charts) {
        for (const QSize size : {QSize(195, 127), QSize(215, 150)}) {
            SCOPED_TRACE(std::string(look.name) + " " + std::to_string(size.width()) + "x" +
                         std::to_string(size.height()));
            DIAG chart(0);
            ASSERT_TRUE(chart.SerializeLoadFile(kDelivered + QLatin1String(look.file)));
            look.fill(chart);
            // The size is passed in, so the layout is checked for it without resizing the widget.
            const QList<DrawnText> texts = chart.drawnTexts(size);
            QStringList shown;
            for (const DrawnText& text : texts) {
                shown.append(text.text);
                EXPECT_GE(text.font.pointSizeF(), 8.0) << text.text.toStdString();
                EXPECT_TRUE(QRectF(QPointF(0, 0), QSizeF(size)).contains(text.place)) << text.text.toStdString();
                EXPECT_TRUE(text.readWhole()) << text.text.toStdString();
                for (const DrawnText& other : texts) {
                    // Comparing addresses skips only the text itself; two separate texts with the
                    // same words are still checked against each other.
                    EXPECT_TRUE(&other == &text || !text.place.intersects(other.place))
                        << text.text.toStdString() << " over " << other.text.toStdString();
                }
            }
            // The expected texts are all different, so an equal count together with the search
            // below means that nothing is missing, doubled or added.
            EXPECT_EQ(shown.size(), look.texts.size()) << shown.join(u'|').toStdString();
            for (const QString& expected : look.texts) {
                EXPECT_TRUE(shown.contains(expected))
                    << expected.toStdString() << " not in " << shown.join(u'|').toStdString();
            }
        }
    }
}

// A result chart opened enlarged is drawn again at the window's size as the
// control would draw itself at that size: every text grows in the proportion
// of the window to the control on the results tab, stays whole inside the
// picture and off the axes' ticks, and the legend keeps its room from the
// right edge.
TEST(Diag, EnlargedChartGrowsItsTextsWithTheWindow) {
    DIAG chart(0);
    ASSERT_TRUE(chart.SerializeLoadFile(kDelivered + QStringLiteral("Categ.ser")));
    fillDistribution(chart, {10, 20, 30, 40, 50});
    const QSize own(195, 127);
    chart.resize(own);
    const QSize window(1024, 512);
    // The smaller ratio is used so that the chart fits both ways: 1024 / 195 is about 5.25 and 512
    // / 127 about 4.03, so an 8-point text grows to about 32 points.
    const double scale = std::min(1024.0 / 195.0, 512.0 / 127.0);
    const QList<DrawnText> small = chart.drawnTexts(own);
    const QList<DrawnText> large = chart.enlargedTexts(window);
    // Texts are paired by position below, so both lists must have the same length and order.
    ASSERT_EQ(large.size(), small.size());
    for (qsizetype i = 0; i < large.size(); ++i) {
        SCOPED_TRACE(large[i].text.toStdString());
        ASSERT_EQ(large[i].text, small[i].text);
        EXPECT_NEAR(large[i].font.pointSizeF(), small[i].font.pointSizeF() * scale, 0.01);
        EXPECT_TRUE(QRectF(QPointF(0, 0), QSizeF(window)).contains(large[i].place));
        // Clear of the ticks and lines drawn around it, which grow as well.
        EXPECT_TRUE(large[i].readWhole());
        if (large[i].text == QStringLiteral("50%")) {
            // The gap between this legend entry and the right edge has to grow by the same factor,
            // with 1 pixel allowed for rounding.
            EXPECT_GE(window.width() - large[i].place.right(), (own.width() - small[i].place.right()) * scale - 1);
        }
    }
    const QImage enlarged = chart.enlargedImage(window);
    ASSERT_EQ(enlarged.size(), window);
    expectBarsInGroupColours(enlarged, chart.model());
}

// A template's texts are the template's own characters, never markup, and
// the chart shows no more of one than it can hold: a title as long as the
// format allows, or one written as markup, loads and draws as plain text
// bounded to the chart, wherever the template puts it.
TEST(Diag, TemplateTextsAreDrawnPlainAndBounded) {
    const struct {
        const char* name;
        QString text;
    } cases[] = {
        {"longest text", QString(65534, u'W')},
        {"bold markup", QStringLiteral("<b>x</b>")},
        {"image markup", QStringLiteral("<img src=\"/usr/share/pixmaps/debian-logo.png\">")},
        {"entity", QStringLiteral("&amp; &lt;p&gt;")},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChartModel state;
        ASSERT_TRUE(SerializeLoadFile(state, kDelivered + QStringLiteral("NarDocAri.ser")));
        ASSERT_TRUE(state.setTitleString(0, c.text));
        ASSERT_TRUE(state.setTextAt(ListProperty::AxisTitleString, 0, c.text));
        ASSERT_TRUE(state.setTextAt(ListProperty::AxisTitleString, 1, c.text));
        // The category labels are one string split at line breaks: the text under test takes the
        // first line, and two ordinary labels follow it.
        ASSERT_TRUE(state.setTextAt(ListProperty::AxisLabelStrings, 0, c.text + QStringLiteral("\r\nDOC\r\nARI")));
        state.setSLegendStrings(c.text + QStringLiteral("\r") + c.text);
        const QString path = dir.filePath(QStringLiteral("template.ser"));
        // Going through a file makes the encoder and the reader carry these texts too, not just
        // the drawing.
        ASSERT_TRUE(SerializeSaveFile(state, path));

        DIAG chart(0);
        chart.resize(215, 150);
        ASSERT_TRUE(chart.SerializeLoadFile(path));
        EXPECT_FALSE(chart.renderImage().isNull());
        const QList<DrawnText> texts = chart.drawnTexts();
        int fromTemplate = 0;
        for (const DrawnText& text : texts) {
            // A shortened text ends in an ellipsis, U+2026. Without it, what is shown must be the
            // beginning of the original; markup taken as such would fail here, since <b>x</b>
            // would show as x.
            const QString drawn = text.shown.endsWith(QChar(0x2026)) ? text.shown.chopped(1) : text.shown;
            EXPECT_TRUE(text.text.startsWith(drawn)) << text.shown.toStdString();
            // The chart is 215 pixels wide; the half pixel allows for fractional text widths.
            EXPECT_LE(QFontMetricsF(text.font).horizontalAdvance(text.shown), 215.5) << text.shown.toStdString();
            fromTemplate += text.text == c.text ? 1 : 0;
        }
        // The title and the two axis titles at least, as written.
        EXPECT_GE(fromTemplate, 3);
    }
}

TEST(Diag, DrawsAnyStateItCanRead) {
    ChartModel odd = testing::stateAwayFromDefaults();
    odd.setExtent(-1, 2147483647);
    // Far more points than the lists hold, and a count that overflows a 32-bit int as soon as it
    // is doubled.
    odd.list(ListProperty::SDataNumPlotPoints) = QList<qint32>(kDataSetCount, 2147483647);
    // NaN compares false with every number, and the span from -1e308 to 1e308 overflows a double
    // to infinity.
    odd.list(DataSetProperty::SDataYData, 0) = QList<double>{std::nan(""), 1e308, -1e308};
    odd.list(ListProperty::AxisMax) = QList<double>{1e308, 1e308};
    ChartModel emptyLists;
    for (int i = 0; i < kListCount; ++i) {
        const auto p = static_cast<ListProperty>(i);
        // Each list has the kind its property expects but no elements, so even index 0 is out of
        // range while drawing.
        emptyLists.list(p) = emptyList(describe(p).kind);
    }
    for (const ChartModel& state : {odd, emptyLists}) {
        DIAG chart(1);
        chart.setModel(state);
        EXPECT_FALSE(chart.renderImage(QSize(169, 106)).isNull());
        // The hint must be a usable size even for an extent of -1 by 2147483647.
        EXPECT_FALSE(chart.sizeHint().isEmpty());
    }
}

TEST(Diag, ClickSendsTheControlIndex) {
    DIAG chart(7);
    chart.resize(200, 120);
    QList<int> clicked;
    QObject::connect(&chart, &DIAG::Click, [&](int index) { clicked.append(index); });
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(50, 50), chart.mapToGlobal(QPointF(50, 50)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // On a release Qt reports the buttons still held, without the one let go, hence NoButton.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(50, 50), chart.mapToGlobal(QPointF(50, 50)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&chart, &press);
    QApplication::sendEvent(&chart, &release);
    // The 7 given to the constructor comes back exactly once for one press and release.
    EXPECT_EQ(clicked, QList<int>{7});
}

TEST(Diag, CopyToClipboardPutsThePicture) {
    DIAG chart(0);
    ASSERT_TRUE(chart.SerializeLoadFile(kDelivered + QStringLiteral("NarDocAri.ser")));
    chart.resize(169, 106);
    chart.UpdateGraph();
    ASSERT_TRUE(chart.CopyToClipboard());
    const QImage copied = QApplication::clipboard()->image();
    EXPECT_EQ(copied.size(), QSize(169, 106));
    // Both sides are brought to one format so that pixels are compared, as the clipboard may hand
    // the image back in another.
    EXPECT_EQ(copied.convertToFormat(QImage::Format_RGB32), chart.renderImage().convertToFormat(QImage::Format_RGB32));
}

TEST(Diag, SaveWritesTheExtentOfThePlacedControl) {
    QTemporaryDir dir;
    DIAG chart(0);
    // An inch is 2540 hundredths of a millimetre, so at any screen resolution the saved extent
    // must be 2540 by 2540, not the 4895 by 2725 of the template loaded next.
    chart.resize(chart.logicalDpiX(), chart.logicalDpiY());  // one inch
    ASSERT_TRUE(chart.SerializeLoadFile(kDelivered + QStringLiteral("Categ.ser")));
    const QString path = dir.filePath(QStringLiteral("saved.ser"));
    ASSERT_TRUE(chart.SerializeSaveFile(path));
    ChartModel saved;
    ASSERT_TRUE(SerializeLoadFile(saved, path));
    EXPECT_EQ(saved.extentWidth(), 2540);
    EXPECT_EQ(saved.extentHeight(), 2540);
}

TEST(Diag, ArialIsDrawnWithLiberationSans) {
    // Style bits 1 and 2 set together must give both bold and italic.
    const QFont font = chartFont(QStringLiteral("Arial"), 6, 1 | 2);
    EXPECT_EQ(font.family(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(font.pointSize(), 6);
    EXPECT_TRUE(font.bold());
    EXPECT_TRUE(font.italic());
    // The replacement is for Arial: this other family keeps its name, even with size and style 0.
    EXPECT_EQ(chartFont(QStringLiteral("Courier"), 0, 0).family(), QStringLiteral("Courier"));
}

TEST(InitialStates, TwelveStatesWithTheirExtentsAndData) {
    for (int chart = 0; chart < kInitialChartCount; ++chart) {
        SCOPED_TRACE(chart);
        // The second series starts again at 0, so chart 3 is DIAG2_0.
        const QString name =
            chart < 3 ? QStringLiteral("DIAG1_%1").arg(chart) : QStringLiteral("DIAG2_%1").arg(chart - 3);
        QFile raw(QStringLiteral(":/chartstate/initial/%1.ser").arg(name));
        ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
        const QByteArray bytes = raw.readAll();
        ChartModel read;
        ChartStateReader reader;
        // Reading the resource directly shows that it parses to its last byte, which the state
        // returned by initialChartState would not tell.
        ASSERT_TRUE(succeeded(reader.read(bytes, read)));
        EXPECT_EQ(reader.bytesRead(), bytes.size());

        const std::optional<ChartModel> state = initialChartState(chart);
        ASSERT_TRUE(state.has_value());
        const bool means = chart < 3;
        EXPECT_EQ(state->extentWidth(), means ? 4471 : 4895);
        EXPECT_EQ(state->extentHeight(), means ? 2805 : 2725);
        EXPECT_EQ(state->integerAt(ListProperty::SDataNumPlotPoints, 0), means ? 3 : 5);
        EXPECT_EQ(state->integerAt(ListProperty::SDataNumGroups, 0), means ? 3 : 4);
        // One value for each point in each group: 3 * 3 = 9 and 5 * 4 = 20.
        EXPECT_EQ(state->reals(DataSetProperty::SDataYData, 0).size(), means ? 9 : 20);
        EXPECT_TRUE(state->truth(SingleProperty::SLegendEnable));
    }
    // The indexes just outside the range on either side must give no state at all.
    EXPECT_FALSE(initialChartState(-1).has_value());
    EXPECT_FALSE(initialChartState(kInitialChartCount).has_value());
}

}  // namespace
}  // namespace kestrane::chartstate
