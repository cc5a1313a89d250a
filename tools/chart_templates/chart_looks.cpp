/*
 * Builds the chart models that serve as templates and as initial states. Each look starts from
 * smallChart(), which sets the layout and fonts, then gets its axes and group colours; an initial
 * state is a look with demonstration bars added. Later settings replace earlier ones, so what a
 * look changes must come after the smallChart() call.
 */
#include "chart_looks.h"

namespace kestrane::chartstate {

namespace {

using LP = ListProperty;
using SP = SingleProperty;

// Axis numbers, used as the index into the per-axis list properties.
constexpr int kX = 0;
constexpr int kY = 1;

// Small charts (about 45 x 28 mm): bold title on top, plot area on the left,
// legend on the right, texts of 8 and 9 points, horizontal grid lines.
ChartModel smallChart(qint32 width, qint32 height) {
    ChartModel model;
    // The extent is in hundredths of a millimetre: 4471 by 2805 is about 45 x 28 mm.
    model.setExtent(width, height);
    model.setSingle(SP::LeftPlotArea, 0.12);
    model.setSingle(SP::RightPlotArea, 0.72);
    model.setSingle(SP::TopPlotArea, 0.17);
    model.setSingle(SP::BottomPlotArea, 0.82);
    model.setSingle(SP::SLegendEnable, truthValue(true));
    // Just right of the plot area, which ends at 0.72, so that the two do not overlap.
    model.setSingle(SP::SLegendLeft, 0.74);
    model.setSingle(SP::SLegendRight, 0.99);
    model.setSingle(SP::SLegendTop, 0.17);
    model.setSingle(SP::SLegendBottom, 0.97);
    model.setSingle(SP::SLegendFontSize, 8);
    model.setIntegerAt(LP::TitlePos, 0, 1);
    model.setIntegerAt(LP::TitleFontSize, 0, 9);
    model.setIntegerAt(LP::TitleFontStyle, 0, 1);
    model.setIntegerAt(LP::AxisLabelFontSize, kX, 8);
    model.setIntegerAt(LP::AxisLabelFontSize, kY, 8);
    model.setIntegerAt(LP::AxisGridEnable, kY, 1);
    model.setRealAt(LP::GPlotBarWidth, 0, 0.6);
    return model;
}

// Category labels at 1..n on axis 0, and a fixed value axis.
void setAxes(ChartModel& model, const QStringList& labels, double yMax, double yInterval) {
    // All labels of an axis travel as one string, a line for each; the count set next must agree
    // with it.
    model.setTextAt(LP::AxisLabelStrings, kX, labels.join(QStringLiteral("\r\n")));
    model.setIntegerAt(LP::NumAxisLabelStrings, kX, static_cast<qint32>(labels.size()));
    model.setIntegerAt(LP::AxisLabelStringsEnable, kX, 1);
    model.setIntegerAt(LP::AxisLabelStringsStart, kX, 1);
    // Half a unit is left on each side of the first and last bars: three labels give an axis from
    // 0.5 to 3.5.
    model.setRealAt(LP::AxisMin, kX, 0.5);
    model.setRealAt(LP::AxisMax, kX, labels.size() + 0.5);
    model.setAxisAutoAxis(kX, false);
    model.setRealAt(LP::AxisMin, kY, 0);
    model.setRealAt(LP::AxisMax, kY, yMax);
    model.setRealAt(LP::AxisMajorTickInterval, kY, yInterval);
    model.setAxisAutoAxis(kY, false);
}

// Gives group g of plot 0 the same colour for its line and its bars; the order of `colours` is the
// order of the groups.
void setGroupColours(ChartModel& model, const QList<qint32>& colours) {
    for (int g = 0; g < colours.size(); ++g) {
        model.setGPlotLineColor(0, g, colours.at(g));
        model.setIntegerAt(DataSetProperty::GPlotBarColor, 0, g, colours.at(g));
    }
}

// One bar per group on the diagonal: group g at point g, of height heights[g].
void setDiagonalBars(ChartModel& model, int points, const QList<double>& heights) {
    const auto groups = static_cast<int>(heights.size());
    QList<double> x;
    // Every group has a value at every point; those off the diagonal stay 0 and show no bar.
    QList<double> y(qsizetype(points) * groups, 0.0);
    for (int p = 0; p < points; ++p) {
        x.append(p + 1);
    }
    for (int g = 0; g < groups && g < points; ++g) {
        // Values are stored group after group: with 3 points, group 1 has y[3] to y[5], and its
        // bar is y[4], at the second point. The loop's two limits keep the index inside the list.
        y[g * points + g] = heights.at(g);
    }
    model.DefineGroupDataSet(0, QStringLiteral("First"), x, y, points, groups);
}

// The red byte is the lowest and the blue byte the highest of the three: 0x00BBGGRR, not the
// RRGGBB order of web colours.
constexpr qint32 kBlue = 0x00FF0000;
constexpr qint32 kRed = 0x000000FF;
constexpr qint32 kYellow = 0x0000FFFF;
constexpr qint32 kGreen = 0x0000FF00;
constexpr qint32 kCyan = 0x00FFFF00;

}  // namespace

ChartModel narDocAriLook() {
    ChartModel model = smallChart(4471, 2805);
    setAxes(model, {QStringLiteral("NAR"), QStringLiteral("DOC"), QStringLiteral("ARI")}, 4, 2);
    setGroupColours(model, {kBlue, kRed, kYellow});
    return model;
}

ChartModel categLook() {
    ChartModel model = smallChart(4895, 2725);
    setAxes(model,
            {QStringLiteral("Cat. 1"), QStringLiteral("Cat. 2"), QStringLiteral("Cat. 3"), QStringLiteral("Cat. 4"),
             QStringLiteral("Non passé")},
            100, 50);
    setGroupColours(model, {kGreen, kCyan, kRed, kYellow, kBlue});
    // Room under the plot for the category labels, upright.
    model.setSingle(SP::LeftPlotArea, 0.15);
    model.setSingle(SP::RightPlotArea, 0.70);
    model.setSingle(SP::TopPlotArea, 0.15);
    // Raised from the 0.82 of smallChart(); the legend keeps its place, as its right-hand area is
    // still free from 0.70 on.
    model.setSingle(SP::BottomPlotArea, 0.55);
    return model;
}

ChartModel meansInitialState() {
    ChartModel model = narDocAriLook();
    setDiagonalBars(model, 3, {2.5, 3.0, 2.0});
    return model;
}

ChartModel distributionInitialState() {
    ChartModel model = categLook();
    // Four heights for five points: the bars stand at "Cat. 1" to "Cat. 4", and "Non passé" has
    // none.
    setDiagonalBars(model, 5, {40, 30, 20, 10});
    return model;
}

}  // namespace kestrane::chartstate
