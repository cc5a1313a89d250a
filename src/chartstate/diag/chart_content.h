#pragma once

#include "chartstate/diag/chart_overlay.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPen>
#include <QString>
#include <QStringList>

namespace kestrane::chartstate {

// What a chart shows, apart from where its model places things on screen:
// what a drawing for paper lays out afresh for its own size.
struct ChartContent {
    struct Bars {
        QColor colour;
        QList<double> values;  // one per category, stacked on the bars before
    };

    QString title;  // empty when the chart shows none
    QFont titleFont;
    QColor titleColour;
    QColor background = Qt::white;
    QColor plotBackground = Qt::white;
    QList<Bars> bars;       // of the first data set drawn
    double barWidth = 0.6;  // fraction of a category's width
    QStringList categories;
    ChartOverlay::TextLook categoryLook;
    ValueScale scale;
    int decimals = 0;
    ChartOverlay::TextLook valueLook;
    QPen categoryAxisPen;
    QPen valueAxisPen;
    QPen gridPen = Qt::NoPen;  // the value axis's grid lines
    QList<ChartOverlay::LegendEntry> legend;
    ChartOverlay::LegendLook legendLook;
};

}  // namespace kestrane::chartstate
