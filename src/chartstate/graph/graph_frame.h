#pragma once

#include "chartstate/drawn_text.h"
#include "chartstate/graph/graph_data.h"
#include "chartstate/graph/value_scale.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPainter;

namespace kestrane::graph {

// Where a drawing tells what it wrote: each text with the characters drawn,
// the rectangle the whole text takes and the room it had (never beyond the
// graph's area). The symbols of a scatter graph are told too, under their
// points' labels, with the plot as their room. Nothing is kept without a list.
class TextRecord {
public:
    TextRecord(QList<chartstate::DrawnText>* texts, const QRectF& area) : texts_(texts), area_(area) {}

    void add(const QString& text, const QString& shown, const QFont& font, const QRectF& place,
             const QRectF& room) const;

private:
    QList<chartstate::DrawnText>* texts_;
    QRectF area_;
};

// What every kind of graph draws with: the data, the rectangle left for the
// drawing once the legend has its place, the fonts of its texts, and where
// it tells what it wrote.
struct GraphFrame {
    const GraphData& data;
    QRectF plot;
    QFont labelFont;  // point labels
    QFont otherFont;  // axis values and set numbers
    const TextRecord& record;
};

// The colour of a point of a set: its palette colour, darker for each set
// after the first so that sets side by side stay apart.
QColor pointColour(const GraphData& data, int set, int point);

// The outline of every shape.
QColor outlineColour();

// The background behind the points, light enough for black and dark enough
// for white.
QColor plotBackground();

// The space an axis of tick texts needs beside the drawing.
double tickTextWidth(const GraphFrame& frame, const ValueScale& scale, bool percent);

// Draws the grid lines and tick texts of a value axis along a rectangle:
// vertical (values rising upwards, texts at the left) or horizontal (values
// rising to the right, texts below). `textShift` moves the texts alone, to
// the front of a three-dimensional drawing whose grid is at the back.
void drawValueAxis(QPainter& painter, const GraphFrame& frame, const QRectF& plot, const ValueScale& scale,
                   bool vertical, bool percent, const QPointF& textShift = QPointF());

// The labels of the points 1 to the greatest point count, in order.
QStringList pointLabels(const GraphData& data);

// The height under the plot that labels written in bands of `band` pixels
// need: a label's lines wrapped on words when it fits across its band,
// else its length, standing upright; never below three lines, at most 40 %
// of the plot's height.
double labelsHeight(const GraphFrame& frame, const QStringList& labels, double band);

// Writes a point label or set number in `box`, wrapped on words, in a
// smaller size when it would not fit, and cut to the box.
void drawCategoryText(QPainter& painter, const GraphFrame& frame, const QRectF& box, const QString& text,
                      Qt::Alignment alignment = Qt::AlignHCenter | Qt::AlignTop);

// Draws a three-dimensional box: the front rectangle, its top and its right
// side pushed back by `depth`.
void drawBox(QPainter& painter, const QRectF& front, const QPointF& depth, const QColor& colour);

// A point's symbol: a square of side `size` centred on `at`.
void drawSymbol(QPainter& painter, const QPointF& at, double size, const QColor& colour);

}  // namespace kestrane::graph
