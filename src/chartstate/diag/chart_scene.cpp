#include "chartstate/diag/chart_scene.h"

#include "chartstate/diag/chart_style.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QGraphicsLayout>
#include <QLegend>
#include <QLegendMarker>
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

constexpr int kCategoryAxis = 0;
constexpr int kValueAxis = 1;
// Bounds that keep a state read from a file drawable in reasonable time.
constexpr qsizetype kMaxDrawnPoints = 1000;
constexpr int kMaxLineWidth = 20;

double finiteOr(double value, double fallback) { return std::isfinite(value) ? value : fallback; }

QPen penOf(qint32 colorRef, int width) {
    return width > 0 ? QPen(fromColorRef(colorRef), std::min(width, kMaxLineWidth)) : QPen(Qt::NoPen);
}

QStringList lines(const QString& text) {
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    return text.split(breaks);
}

QString labelFor(const ChartModel& model, const QStringList& strings, double x) {
    if (model.integerAt(LP::AxisLabelStringsEnable, kCategoryAxis) == 0) {
        const int decimals = std::clamp(model.integerAt(LP::AxisLabelDecs, kCategoryAxis), 0, 6);
        return QLocale().toString(x, 'f', decimals);
    }
    if (!std::isfinite(x) || std::abs(x) > 1e9) {
        return QString();
    }
    const qint64 index = std::llround(x) - model.integerAt(LP::AxisLabelStringsStart, kCategoryAxis);
    return index >= 0 && index < strings.size() ? strings.at(index) : QString();
}

// Category labels of the X values; a category axis needs distinct labels, so
// repeated ones get invisible zero-width spaces.
QStringList categoryLabels(const ChartModel& model, const QList<double>& x) {
    QStringList strings = lines(model.textAt(LP::AxisLabelStrings, kCategoryAxis));
    const int declared = model.integerAt(LP::NumAxisLabelStrings, kCategoryAxis);
    if (declared > 0 && declared < strings.size()) {
        strings = strings.first(declared);
    }
    QStringList labels;
    QSet<QString> taken;
    for (double value : x) {
        QString label = labelFor(model, strings, value);
        while (taken.contains(label)) {
            label.append(QChar(0x200B));
        }
        taken.insert(label);
        labels.append(label);
    }
    return labels;
}

void styleAxis(QAbstractAxis* axis, const ChartModel& model, int a) {
    axis->setLineVisible(model.integerAt(LP::AxisEnable, a) != 0);
    axis->setLinePen(penOf(model.integerAt(LP::AxisColor, a), model.integerAt(LP::AxisLineWidth, a)));
    axis->setLabelsVisible(model.integerAt(LP::AxisLabelsEnable, a) != 0);
    axis->setLabelsFont(chartFont(model.textAt(LP::AxisLabelFont, a),
                                  model.integerAt(LP::AxisLabelFontSize, a),
                                  model.integerAt(LP::AxisLabelFontStyle, a)));
    axis->setLabelsColor(fromColorRef(model.integerAt(LP::AxisLabelColor, a)));
    axis->setGridLineVisible(model.integerAt(LP::AxisGridEnable, a) != 0);
    axis->setGridLinePen(penOf(model.integerAt(LP::AxisGridColor, a),
                               model.integerAt(LP::AxisGridLineWidth, a)));
    axis->setMinorGridLineVisible(false);
    axis->setTitleText(model.textAt(LP::AxisTitleString, a));
    axis->setTitleVisible(!axis->titleText().isEmpty());
    axis->setTitleFont(chartFont(model.textAt(LP::AxisTitleFont, a),
                                 model.integerAt(LP::AxisTitleFontSize, a),
                                 model.integerAt(LP::AxisTitleFontStyle, a)));
    axis->setTitleBrush(fromColorRef(model.integerAt(LP::AxisTitleColor, a)));
}

// Fixed range of the value axis, or the data's range rounded to nice numbers.
void setValueRange(QValueAxis* axis, const ChartModel& model, double dataMin, double dataMax) {
    const double low = model.realAt(LP::AxisMin, kValueAxis);
    const double high = model.realAt(LP::AxisMax, kValueAxis);
    const bool fixed = !model.AxisAutoAxis(kValueAxis) && std::isfinite(low) &&
                       std::isfinite(high) && high > low;
    if (!fixed) {
        const double bottom = std::min(0.0, dataMin);
        axis->setRange(bottom, std::max(dataMax, bottom + 1));
        axis->applyNiceNumbers();
        return;
    }
    axis->setRange(low, high);
    const double interval = model.realAt(LP::AxisMajorTickInterval, kValueAxis);
    if (interval > 0 && std::isfinite(interval) && std::isfinite(high - low)) {
        const double ticks = std::floor((high - low) / interval + 1e-9) + 1;
        axis->setTickCount(static_cast<int>(std::clamp(ticks, 2.0, 51.0)));
    }
}

QRectF scaled(const QRectF& fractions, const QSizeF& size) {
    return QRectF(fractions.left() * size.width(), fractions.top() * size.height(),
                  fractions.width() * size.width(), fractions.height() * size.height());
}

double fraction(double value) { return std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0; }

QRectF fractionRect(double left, double top, double right, double bottom) {
    return QRectF(QPointF(fraction(left), fraction(top)), QPointF(fraction(right), fraction(bottom)))
        .normalized();
}

}  // namespace

ChartScene::ChartScene() = default;

ChartScene::~ChartScene() = default;

void ChartScene::rebuild(const ChartModel& model) {
    scene_.clear();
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
                                 ? penOf(model.integer(SP::WindowBorderColor),
                                         model.integer(SP::WindowBorderThickness))
                                 : QPen(Qt::NoPen));
    chart_->setPlotAreaBackgroundVisible(true);
    chart_->setPlotAreaBackgroundBrush(fromColorRef(model.integer(SP::PlotBackgroundColor)));
    chart_->setPlotAreaBackgroundPen(Qt::NoPen);
    if (model.integerAt(LP::TitlePos, 0) != 0) {
        chart_->setTitle(model.TitleString(0));
        chart_->setTitleFont(chartFont(model.textAt(LP::TitleFont, 0),
                                       model.integerAt(LP::TitleFontSize, 0),
                                       model.integerAt(LP::TitleFontStyle, 0)));
        chart_->setTitleBrush(fromColorRef(model.integerAt(LP::TitleColor, 0)));
    }
    plotFractions_ = fractionRect(model.real(SP::LeftPlotArea), model.real(SP::TopPlotArea),
                                  model.real(SP::RightPlotArea), model.real(SP::BottomPlotArea));
}

void ChartScene::buildSeries(const ChartModel& model) {
    categories_.clear();
    QStringList legend = model.SLegendStrings().remove(QLatin1Char('\n')).split(QLatin1Char('\r'));
    bool first = true;
    for (int d = 0; d < kDataSetCount; ++d) {
        const QList<double>& x = model.reals(DataSetProperty::SDataXData, d);
        const QList<double>& y = model.reals(DataSetProperty::SDataYData, d);
        const qsizetype points = std::min({qsizetype(model.integerAt(LP::SDataNumPlotPoints, d)),
                                           x.size(), kMaxDrawnPoints});
        if (model.integerAt(LP::SDataEnable, d) == 0 || points <= 0) {
            continue;
        }
        const int groups = std::clamp(model.integerAt(LP::SDataNumGroups, d), 1, ChartModel::kMaxGroups);
        auto* series = new QStackedBarSeries;
        series->setBarWidth(std::clamp(finiteOr(model.realAt(LP::GPlotBarWidth, d, 0.6), 0.6), 0.05, 1.0));
        for (int g = 0; g < groups; ++g) {
            auto* set = new QBarSet(first ? legend.value(g) : QString());
            const QColor colour = fromColorRef(model.GPlotLineColor(d, g));
            set->setColor(colour);
            set->setBorderColor(colour);
            for (qsizetype p = 0; p < points; ++p) {
                set->append(finiteOr(y.value(g * points + p, 0.0), 0.0));
            }
            series->append(set);
        }
        chart_->addSeries(series);
        if (first) {
            categories_ = categoryLabels(model, x.first(points));
        }
        for (QLegendMarker* marker : chart_->legend()->markers(series)) {
            marker->setVisible(first);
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
    valueAxis->setLabelFormat(QStringLiteral("%.%1f").arg(decimals));
    double dataMin = std::numeric_limits<double>::infinity();
    double dataMax = -dataMin;
    chart_->addAxis(categoryAxis, Qt::AlignBottom);
    chart_->addAxis(valueAxis, Qt::AlignLeft);
    for (QAbstractSeries* series : chart_->series()) {
        series->attachAxis(categoryAxis);
        series->attachAxis(valueAxis);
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
    setValueRange(valueAxis, model, dataMin, dataMax);
}

void ChartScene::buildLegend(const ChartModel& model) {
    QLegend* legend = chart_->legend();
    legend->setVisible(model.truth(SP::SLegendEnable));
    legend->detachFromChart();
    legend->setAlignment(model.truth(SP::SLegendOrientation) ? Qt::AlignTop : Qt::AlignLeft);
    legend->setMarkerShape(QLegend::MarkerShapeRectangle);
    legend->setFont(chartFont(model.text(SP::SLegendFont), model.integer(SP::SLegendFontSize),
                              model.integer(SP::SLegendFontStyle)));
    legend->setLabelColor(fromColorRef(model.integer(SP::SLegendFontColor)));
    legend->setBackgroundVisible(true);
    legend->setBrush(fromColorRef(model.integer(SP::SLegendBackgroundColor)));
    legend->setPen(penOf(model.integer(SP::SLegendBorderColor), model.integer(SP::SLegendBorderThickness)));
    legendFractions_ = fractionRect(model.real(SP::SLegendLeft), model.real(SP::SLegendTop),
                                    model.real(SP::SLegendRight), model.real(SP::SLegendBottom));
}

void ChartScene::render(QPainter& painter, const QRectF& target) {
    if (chart_ == nullptr) {
        return;
    }
    const QSizeF size = target.size();
    chart_->setGeometry(QRectF(QPointF(0, 0), size));
    chart_->setPlotArea(scaled(plotFractions_, size));
    chart_->legend()->setGeometry(scaled(legendFractions_, size));
    chart_->legend()->update();
    if (chart_->layout() != nullptr) {
        chart_->layout()->invalidate();
        chart_->layout()->activate();
    }
    scene_.setSceneRect(QRectF(QPointF(0, 0), size));
    scene_.render(&painter, target, scene_.sceneRect());
}

}  // namespace kestrane::chartstate
