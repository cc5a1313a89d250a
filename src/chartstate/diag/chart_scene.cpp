/*
 * Builds a Qt Charts scene from a ChartModel and paints it at a requested size and scale.
 * rebuild() drops the former scene and calls buildFrame, buildSeries, buildAxes and buildLegend in
 * that order: the axes need the series and categories_, and the legend needs legendEntries_, all
 * made by buildSeries. Bars, axis lines and grid are left to Qt Charts, while the texts go to
 * overlay_. The same settings are gathered in content_. Nothing has a place until render() or
 * drawnTexts() calls layOut() with a size.
 */
#include "chartstate/diag/chart_scene.h"

#include "chartstate/diag/chart_style.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QGraphicsLayout>
#include <QLegend>
#include <QLocale>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QStackedBarSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kestrane::chartstate {

namespace {

using LP = ListProperty;
using SP = SingleProperty;

// These two are the positions of the axes in the model's per-axis lists, such as AxisColor and
// AxisMin.
constexpr int kCategoryAxis = 0;
constexpr int kValueAxis = 1;
// Bounds that keep a state read from a file drawable in reasonable time.
constexpr qsizetype kMaxDrawnPoints = 1000;
constexpr int kMaxLineWidth = 20;
// Most intervals a fixed axis may have before valueScale drops the model's tick interval.
constexpr double kMaxTicks = 50;
constexpr double kTickLength = 4;

double finiteOr(double value, double fallback) { return std::isfinite(value) ? value : fallback; }

// A width of 0 has to become NoPen, because Qt draws a pen of width 0 as a hairline.
QPen penOf(qint32 colorRef, int width) {
    return width > 0 ? QPen(fromColorRef(colorRef), std::min(width, kMaxLineWidth)) : QPen(Qt::NoPen);
}

QStringList lines(const QString& text) {
    // The pair \r\n stands first in the pattern so that it counts as one break. An empty text
    // gives one empty line.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    return text.split(breaks);
}

QString labelFor(const ChartModel& model, const QStringList& strings, double x) {
    if (model.integerAt(LP::AxisLabelStringsEnable, kCategoryAxis) == 0) {
        const int decimals = std::clamp(model.integerAt(LP::AxisLabelDecs, kCategoryAxis), 0, 6);
        return QLocale().toString(x, 'f', decimals);
    }
    // Checked before llround, whose result is unspecified for NaN, infinities and values out of
    // range.
    if (!std::isfinite(x) || std::abs(x) > 1e9) {
        return QString();
    }
    // The strings are numbered from AxisLabelStringsStart. With a start of 1, an X value of 3
    // takes index 2, the third string. A value without a string gets an empty label.
    const qint64 index = std::llround(x) - model.integerAt(LP::AxisLabelStringsStart, kCategoryAxis);
    return index >= 0 && index < strings.size() ? strings.at(index) : QString();
}

// Category labels of the X values; a category axis needs distinct labels, so
// repeated ones get invisible zero-width spaces.
QStringList categoryLabels(const ChartModel& model, const QList<double>& x) {
    QStringList strings = lines(model.textAt(LP::AxisLabelStrings, kCategoryAxis));
    const int declared = model.integerAt(LP::NumAxisLabelStrings, kCategoryAxis);
    // A declared count of 0, or one above the number of lines, leaves all lines in use.
    if (declared > 0 && declared < strings.size()) {
        strings = strings.first(declared);
    }
    QStringList labels;
    QSet<QString> taken;
    for (double value : x) {
        QString label = ChartOverlay::boundedText(labelFor(model, strings, value));
        // Three labels "A" become "A", "A" with one added space and "A" with two, so the list
        // keeps one label for each X value.
        while (taken.contains(label)) {
            label.append(QChar(0x200B));
        }
        taken.insert(label);
        labels.append(label);
    }
    return labels;
}

void styleAxis(QAbstractAxis* axis, const ChartModel& model, int a) {
    // tickReach() later reads this visibility and the pen set below, so an axis must be styled
    // before it is measured.
    axis->setLineVisible(model.integerAt(LP::AxisEnable, a) != 0);
    axis->setLinePen(penOf(model.integerAt(LP::AxisColor, a), model.integerAt(LP::AxisLineWidth, a)));
    // The overlay draws the labels, each one whole.
    axis->setLabelsVisible(false);
    axis->setGridLineVisible(model.integerAt(LP::AxisGridEnable, a) != 0);
    axis->setGridLinePen(penOf(model.integerAt(LP::AxisGridColor, a), model.integerAt(LP::AxisGridLineWidth, a)));
    axis->setMinorGridLineVisible(false);
    // The overlay draws the title, as plain text.
    axis->setTitleVisible(false);
}

ChartOverlay::TextLook axisTitleLook(const ChartModel& model, int a) {
    // Visible without regard to a flag: an axis without a title is one whose text is empty, which
    // the overlay skips.
    return {true,
            chartFont(model.textAt(LP::AxisTitleFont, a), model.integerAt(LP::AxisTitleFontSize, a),
                      model.integerAt(LP::AxisTitleFontStyle, a)),
            fromColorRef(model.integerAt(LP::AxisTitleColor, a))};
}

// How far an axis's ticks and line reach out of the plot towards its
// labels: Qt Charts draws each tick from the axis outwards, kTickLength long,
// with the axis's pen. The ticks of the category axis stand between the
// categories, beside their labels: only its line is in their way.
double tickReach(const QAbstractAxis* axis, bool ticksBesideLabels) {
    if (!axis->isLineVisible()) {
        return 0.0;
    }
    // Half of the pen's width lies outside the plot, and a pen thinner than 1 counts as 1. A pen 3
    // wide reaches out 1.5 on the category axis and 4 + 1.5 = 5.5 on the value axis.
    const double halfPen = std::max(1.0, axis->linePen().widthF()) / 2;
    return ticksBesideLabels ? halfPen : kTickLength + halfPen;
}

// The model's fixed range of the value axis with its major tick interval, or
// the data's range rounded to nice numbers by the axis.
ValueScale valueScale(QValueAxis* axis, const ChartModel& model, double dataMin, double dataMax) {
    const double low = model.realAt(LP::AxisMin, kValueAxis);
    const double high = model.realAt(LP::AxisMax, kValueAxis);
    // The difference is tested too, since two finite limits such as -1e308 and 1e308 can be too
    // far apart for a double.
    const bool fixed = !model.AxisAutoAxis(kValueAxis) && std::isfinite(low) && std::isfinite(high) &&
                       std::isfinite(high - low) && high > low;
    if (!fixed) {
        const double bottom = std::min(0.0, dataMin);
        // The range takes in 0 and is at least 1 high, so data that is all 0 gives 0 to 1 instead
        // of an empty range.
        axis->setRange(bottom, std::max(dataMax, bottom + 1));
        axis->applyNiceNumbers();
        // Read back after applyNiceNumbers, which changes both the range and the tick count. A
        // range of 0 to 20 with 5 ticks gives an interval of 5.
        return {axis->min(), axis->max(), (axis->max() - axis->min()) / std::max(1, axis->tickCount() - 1)};
    }
    const double interval = model.realAt(LP::AxisMajorTickInterval, kValueAxis);
    // Without a usable interval the whole range is one step, with ticks at its two ends. A range
    // of 0 to 100 with an interval of 1 would need 100 steps and falls back to this.
    const bool usable = interval > 0 && std::isfinite(interval) && (high - low) / interval <= kMaxTicks;
    return {low, high, usable ? interval : high - low};
}

ChartOverlay::TextLook labelLook(const ChartModel& model, int a) {
    // Unlike an axis title, the labels have a flag of their own in the model.
    return {model.integerAt(LP::AxisLabelsEnable, a) != 0,
            chartFont(model.textAt(LP::AxisLabelFont, a), model.integerAt(LP::AxisLabelFontSize, a),
                      model.integerAt(LP::AxisLabelFontStyle, a)),
            fromColorRef(model.integerAt(LP::AxisLabelColor, a))};
}

QRectF scaled(const QRectF& fractions, const QSizeF& size) {
    return QRectF(fractions.left() * size.width(), fractions.top() * size.height(), fractions.width() * size.width(),
                  fractions.height() * size.height());
}

// NaN and infinities become 0, because clamp alone would let NaN through.
double fraction(double value) { return std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0; }

QRectF fractionRect(double left, double top, double right, double bottom) {
    // Sides given in reverse are swapped: a left of 0.9 and a right of 0.1 give a rectangle from
    // 0.1 to 0.9.
    return QRectF(QPointF(fraction(left), fraction(top)), QPointF(fraction(right), fraction(bottom))).normalized();
}

}  // namespace

ChartScene::ChartScene() = default;

ChartScene::~ChartScene() = default;

void ChartScene::rebuild(const ChartModel& model) {
    // Must come before clear(), which deletes the overlay's items; the next place() would
    // otherwise delete them a second time.
    overlay_.forget();
    scene_.clear();
    content_ = ChartContent();
    // The former chart was deleted with the scene's items, so chart_ has to be replaced before it
    // is used again. The scene owns the new one once it is added.
    chart_ = new QChart;
    chart_->setAnimationOptions(QChart::NoAnimation);
    chart_->setLocalizeNumbers(true);
    scene_.addItem(chart_);
    buildFrame(model);
    buildSeries(model);
    buildAxes(model);
    buildLegend(model);
}

void ChartScene::buildFrame(const ChartModel& model) {
    chart_->setMargins(QMargins(0, 0, 0, 0));
    chart_->setBackgroundRoundness(0);
    chart_->setBackgroundBrush(fromColorRef(model.integer(SP::WindowBackgroundColor)));
    chart_->setBackgroundPen(model.integer(SP::WindowBorderStyle) != 0
                                 ? penOf(model.integer(SP::WindowBorderColor), model.integer(SP::WindowBorderThickness))
                                 : QPen(Qt::NoPen));
    chart_->setPlotAreaBackgroundVisible(true);
    chart_->setPlotAreaBackgroundBrush(fromColorRef(model.integer(SP::PlotBackgroundColor)));
    chart_->setPlotAreaBackgroundPen(Qt::NoPen);
    if (model.integerAt(LP::TitlePos, 0) != 0) {
        const ChartOverlay::TextLook look{
            true,
            chartFont(model.textAt(LP::TitleFont, 0), model.integerAt(LP::TitleFontSize, 0),
                      model.integerAt(LP::TitleFontStyle, 0)),
            fromColorRef(model.integerAt(LP::TitleColor, 0))};
        overlay_.setTitle(model.TitleString(0), look);
        // The overlay receives the whole title and shortens it when placing it, so that it can
        // report both forms; content_ receives the bounded text.
        content_.title = ChartOverlay::boundedText(model.TitleString(0));
        content_.titleFont = look.font;
        content_.titleColour = look.colour;
    } else {
        // overlay_ outlives a rebuild, so a title from the model before has to be taken away
        // explicitly, while content_ starts afresh.
        overlay_.setTitle(QString(), {});
    }
    content_.background = fromColorRef(model.integer(SP::WindowBackgroundColor));
    content_.plotBackground = fromColorRef(model.integer(SP::PlotBackgroundColor));
    // Kept as fractions, because the chart's size is not known before layOut().
    plotFractions_ = fractionRect(model.real(SP::LeftPlotArea), model.real(SP::TopPlotArea),
                                  model.real(SP::RightPlotArea), model.real(SP::BottomPlotArea));
}

void ChartScene::buildSeries(const ChartModel& model) {
    categories_.clear();
    legendEntries_.clear();
    // Entries are separated by carriage returns. Line feeds are dropped, so \r\n separates as
    // well, but a line feed alone does not.
    QStringList legend = model.SLegendStrings().remove(QLatin1Char('\n')).split(QLatin1Char('\r'));
    bool first = true;
    for (int d = 0; d < kDataSetCount; ++d) {
        const QList<double>& x = model.reals(DataSetProperty::SDataXData, d);
        const QList<double>& y = model.reals(DataSetProperty::SDataYData, d);
        // The declared number of points is held to the X values present and to the drawing limit.
        // A negative or zero result skips the data set below.
        const qsizetype points =
            std::min({qsizetype(model.integerAt(LP::SDataNumPlotPoints, d)), x.size(), kMaxDrawnPoints});
        if (model.integerAt(LP::SDataEnable, d) == 0 || points <= 0) {
            continue;
        }
        const int groups = std::clamp(model.integerAt(LP::SDataNumGroups, d), 1, ChartModel::kMaxGroups);
        auto* series = new QStackedBarSeries;
        series->setBarWidth(std::clamp(finiteOr(model.realAt(LP::GPlotBarWidth, d, 0.6), 0.6), 0.05, 1.0));
        for (int g = 0; g < groups; ++g) {
            auto* set = new QBarSet(QString());
            const QColor colour = fromColorRef(model.GPlotLineColor(d, g));
            // The legend, the categories and content_ describe the first data set that is drawn,
            // which need not be data set 0. A group without a legend text gets an empty one.
            if (first) {
                legendEntries_.append({ChartOverlay::boundedText(legend.value(g)), colour});
            }
            set->setColor(colour);
            set->setBorderColor(colour);
            QList<double> values;
            for (qsizetype p = 0; p < points; ++p) {
                // The groups follow one another in y. With 5 points, the third value of group 1 is
                // at 1 * 5 + 2 = 7. Values missing from y or not finite count as 0.
                values.append(finiteOr(y.value(g * points + p, 0.0), 0.0));
            }
            set->append(values);
            series->append(set);
            if (first) {
                content_.bars.append({colour, values});
            }
        }
        // The chart takes over the series, which in turn owns its bar sets.
        chart_->addSeries(series);
        if (first) {
            categories_ = categoryLabels(model, x.first(points));
            content_.barWidth = series->barWidth();
        }
        first = false;
    }
}

void ChartScene::buildAxes(const ChartModel& model) {
    auto* categoryAxis = new QBarCategoryAxis;
    categoryAxis->append(categories_);
    auto* valueAxis = new QValueAxis;
    styleAxis(categoryAxis, model, kCategoryAxis);
    styleAxis(valueAxis, model, kValueAxis);
    const int decimals = std::clamp(model.integerAt(LP::AxisLabelDecs, kValueAxis), 0, 6);
    // Starting from the infinities lets the first value replace both. If no series was drawn,
    // dataMin stays above dataMax, which the test after the loop turns into 0 and 0.
    double dataMin = std::numeric_limits<double>::infinity();
    double dataMax = -dataMin;
    // The axes have to belong to the chart before a series can be attached to them.
    chart_->addAxis(categoryAxis, Qt::AlignBottom);
    chart_->addAxis(valueAxis, Qt::AlignLeft);
    for (QAbstractSeries* series : chart_->series()) {
        series->attachAxis(categoryAxis);
        series->attachAxis(valueAxis);
        // The cast holds because buildSeries adds no other type of series to the chart.
        for (QBarSet* set : static_cast<QStackedBarSeries*>(series)->barSets()) {
            for (int i = 0; i < set->count(); ++i) {
                dataMin = std::min(dataMin, set->at(i));
                dataMax = std::max(dataMax, set->at(i));
            }
        }
    }
    if (dataMin > dataMax) {
        dataMin = dataMax = 0;
    }
    const ValueScale scale = valueScale(valueAxis, model, dataMin, dataMax);
    valueAxis->setRange(scale.low, scale.high);
    // With the anchor at low, Qt Charts puts its ticks and grid lines at low + k * interval, the
    // same values at which the overlay writes its labels.
    valueAxis->setTickType(QValueAxis::TicksDynamic);
    valueAxis->setTickAnchor(scale.low);
    valueAxis->setTickInterval(scale.interval);
    overlay_.setCategories(categories_, labelLook(model, kCategoryAxis), tickReach(categoryAxis, true));
    overlay_.setValues(scale, decimals, labelLook(model, kValueAxis), tickReach(valueAxis, false));
    overlay_.setAxisTitles(model.textAt(LP::AxisTitleString, kCategoryAxis), axisTitleLook(model, kCategoryAxis),
                           model.textAt(LP::AxisTitleString, kValueAxis), axisTitleLook(model, kValueAxis));
    content_.categories = categories_;
    content_.categoryLook = labelLook(model, kCategoryAxis);
    content_.scale = scale;
    content_.decimals = decimals;
    content_.valueLook = labelLook(model, kValueAxis);
    // Visibility and pen are merged here: a hidden line is handed on as NoPen.
    content_.categoryAxisPen = categoryAxis->isLineVisible() ? categoryAxis->linePen() : QPen(Qt::NoPen);
    content_.valueAxisPen = valueAxis->isLineVisible() ? valueAxis->linePen() : QPen(Qt::NoPen);
    content_.gridPen = valueAxis->isGridLineVisible() ? valueAxis->gridLinePen() : QPen(Qt::NoPen);
}

void ChartScene::buildLegend(const ChartModel& model) {
    // The chart's own legend stays hidden, as the overlay draws one from legendEntries_.
    chart_->legend()->setVisible(false);
    ChartOverlay::LegendLook look;
    look.visible = model.truth(SP::SLegendEnable);
    look.horizontal = model.truth(SP::SLegendOrientation);
    look.font =
        chartFont(model.text(SP::SLegendFont), model.integer(SP::SLegendFontSize), model.integer(SP::SLegendFontStyle));
    look.colour = fromColorRef(model.integer(SP::SLegendFontColor));
    look.background = fromColorRef(model.integer(SP::SLegendBackgroundColor));
    look.border = penOf(model.integer(SP::SLegendBorderColor), model.integer(SP::SLegendBorderThickness));
    look.box = fractionRect(model.real(SP::SLegendLeft), model.real(SP::SLegendTop), model.real(SP::SLegendRight),
                            model.real(SP::SLegendBottom));
    // If no data set was drawn the entries are empty, and the overlay then draws no legend even
    // when it is enabled.
    overlay_.setLegend(legendEntries_, look);
    content_.legend = legendEntries_;
    content_.legendLook = look;
}

void ChartScene::layOut(const QSizeF& size) {
    chart_->setGeometry(QRectF(QPointF(0, 0), size));
    const QRectF plot = scaled(plotFractions_, size);
    chart_->setPlotArea(plot);
    if (chart_->layout() != nullptr) {
        // Forces the layout to be applied at once, because rendering follows directly, without a
        // return to the event loop.
        chart_->layout()->invalidate();
        chart_->layout()->activate();
    }
    overlay_.place(scene_, size, plot);
    // Set explicitly, so that an item reaching over the edge cannot enlarge the area that render()
    // maps to its target.
    scene_.setSceneRect(QRectF(QPointF(0, 0), size));
}

void ChartScene::render(QPainter& painter, const QRectF& target, double scale) {
    if (chart_ == nullptr) {
        return;
    }
    // Laid out at the unscaled size and then enlarged by the painter, so fonts and lines grow in
    // proportion. A target of 1200 by 800 at scale 2 is laid out as 600 by 400. scale must not be
    // 0.
    layOut(target.size() / scale);
    scene_.render(&painter, target, scene_.sceneRect());
}

QList<DrawnText> ChartScene::drawnTexts(const QSizeF& size, double scale) {
    QList<DrawnText> texts;
    if (chart_ == nullptr) {
        return texts;
    }
    // The same layout as in render(), so the places returned match what is painted for this size
    // and scale. It also moves the items in the scene.
    layOut(size / scale);
    const auto scaled = [scale](const QRectF& rect) { return QRectF(rect.topLeft() * scale, rect.size() * scale); };
    // Works on copies, so the overlay's own records stay in layout units. At scale 2, a 10 point
    // text at (30, 5) is reported as 20 points at (60, 10).
    for (DrawnText text : overlay_.drawnTexts()) {
        // A text shortened to nothing has no visible place to report.
        if (text.shown.isEmpty()) {
            continue;
        }
        text.font.setPointSizeF(text.font.pointSizeF() * scale);
        text.place = scaled(text.place);
        text.room = scaled(text.room);
        texts.append(text);
    }
    return texts;
}

}  // namespace kestrane::chartstate
