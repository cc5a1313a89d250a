#pragma once

#include "chartstate/chart_model.h"
#include "chartstate/diag/chart_content.h"
#include "chartstate/diag/chart_overlay.h"
#include "chartstate/drawn_text.h"

#include <QGraphicsScene>
#include <QList>
#include <QRectF>

class QChart;
class QPainter;

namespace kestrane::chartstate {

// The drawing of a chart model with Qt Charts. Every enabled data set that
// holds points is drawn as bars: point p of group g is a bar of height
// Y[g * points + p] in the group's GPlotLineColor, the bars of one point stacked
// on one category, so that the diagonal layouts of the result charts show one
// bar per group. Axis 0 is the category axis (its label strings, else the X
// values), axis 1 the value axis; titles 1 and 2, axes 2 and 3 and the plot
// type codes are kept in the model but not drawn. At most 1000 points of a
// data set are drawn.
class ChartScene {
public:
    ChartScene();
    ~ChartScene();
    ChartScene(const ChartScene&) = delete;
    ChartScene& operator=(const ChartScene&) = delete;

    // Builds the chart afresh from the model.
    void rebuild(const ChartModel& model);

    // Lays the chart out at the target's size divided by scale (plot area and
    // legend placed by the model's fractions of the window, axis labels and
    // legend drawn by the overlay) and paints it into target, so that every
    // text, line and gap comes out scale times as large.
    void render(QPainter& painter, const QRectF& target, double scale = 1.0);

    // What the chart shows, for a drawing laid out afresh.
    const ChartContent& content() const { return content_; }

    // The texts drawn when the chart is drawn at size with that scale (title,
    // axis labels, legend entries), as they are drawn: shortened, or absent
    // when dropped, with their fonts and places as they come out.
    QList<DrawnText> drawnTexts(const QSizeF& size, double scale = 1.0);

private:
    void buildSeries(const ChartModel& model);
    void buildAxes(const ChartModel& model);
    void buildLegend(const ChartModel& model);
    void buildFrame(const ChartModel& model);
    void layOut(const QSizeF& size);

    QGraphicsScene scene_;
    QChart* chart_ = nullptr;  // owned by scene_
    QRectF plotFractions_;
    QStringList categories_;
    QList<ChartOverlay::LegendEntry> legendEntries_;
    ChartOverlay overlay_;
    ChartContent content_;
};

}  // namespace kestrane::chartstate
