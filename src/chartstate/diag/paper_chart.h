#pragma once

#include "chartstate/diag/chart_content.h"
#include "chartstate/drawn_text.h"

#include <QColor>
#include <QList>
#include <QRectF>

class QPainter;

namespace kestrane::chartstate {

// A chart laid out for paper, in a rectangle whose units are twips, with its
// texts at their point sizes: the title above the plot (over several lines
// when it is wider), the value labels whole at the plot's left, the category
// labels whole under it (upright when they are too wide side by side), the
// legend beside the plot on the right.
struct PaperChartLayout {
    struct Text {
        DrawnText drawn;  // with the rectangle it is drawn in
        QColor colour;
        int alignment = Qt::AlignHCenter;  // within its rectangle
        bool upright = false;              // read upwards
    };
    QRectF plot;
    QRectF legend;  // empty without a legend
    QList<Text> texts;
};

PaperChartLayout layOutPaperChart(const ChartContent& content, const QRectF& rect);

// Draws the chart so laid out with lines and texts.
void paintPaperChart(QPainter& painter, const ChartContent& content, const QRectF& rect);

}  // namespace kestrane::chartstate
