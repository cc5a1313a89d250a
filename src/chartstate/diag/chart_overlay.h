#pragma once

#include "chartstate/drawn_text.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QList>
#include <QPen>
#include <QRectF>
#include <QStringList>

class QGraphicsItem;
class QGraphicsScene;

namespace kestrane::chartstate {

// The range of a value axis and the interval of its major ticks.
struct ValueScale {
    double low = 0;
    double high = 1;
    double interval = 1;
};

// Every text of a chart: its title, the titles and labels of its axes and
// its legend, whose places depend on the chart's size. They are drawn over
// the chart as plain text (a text read from a chart-state file is never taken
// as markup), each on one line and no longer than the chart can show, so that
// every one is whole: a label for each tick up to the top of the value axis,
// clear of its tick, each category label under its bar (upright when the
// categories are too narrow for it side by side), and a legend as large as
// its entries.
class ChartOverlay {
public:
    struct TextLook {
        bool visible = true;
        QFont font;
        QColor colour;
    };
    struct LegendEntry {
        QString text;
        QColor colour;
    };
    struct LegendLook {
        bool visible = false;
        bool horizontal = false;
        QFont font;
        QColor colour;
        QBrush background;
        QPen border;
        // The legend's box, in fractions of the chart: the legend keeps to its
        // right edge and is centred on its height.
        QRectF box;
    };

    // The title above the plot; an empty text for none.
    void setTitle(const QString& text, const TextLook& look);
    // The titles of the category axis (under its labels) and of the value
    // axis (upright, left of its labels); an empty text for none.
    void setAxisTitles(const QString& category, const TextLook& categoryLook, const QString& value,
                       const TextLook& valueLook);
    // tickReach: how far the axis's ticks and line reach out of the plot.
    void setCategories(const QStringList& labels, const TextLook& look, double tickReach);
    void setValues(const ValueScale& scale, int decimals, const TextLook& look, double tickReach);
    void setLegend(const QList<LegendEntry>& entries, const LegendLook& look);

    // Replaces the items drawn in scene for a chart of the given size whose
    // plot area is plot. The items belong to the scene; forget() before the
    // scene is cleared.
    void place(QGraphicsScene& scene, const QSizeF& size, const QRectF& plot);
    void forget() {
        items_.clear();
        drawn_.clear();
    }

    // The texts placed by the last place(), each with the room it had.
    const QList<DrawnText>& drawnTexts() const { return drawn_; }

    // A text as a chart can show it: on one line, cut with an ellipsis
    // beyond the most characters a chart shows of one text.
    static QString boundedText(const QString& text);
    // A text as the chart shows it: bounded, and at most as wide as width in
    // font (shortened with an ellipsis beyond).
    static QString shownText(const QString& text, const QFont& font, double width);

private:
    void placeTitles(QGraphicsScene& scene, const QSizeF& size, const QRectF& plot);
    void placeCategories(QGraphicsScene& scene, const QSizeF& size, const QRectF& plot);
    void placeValues(QGraphicsScene& scene, const QSizeF& size, const QRectF& plot);
    void placeLegend(QGraphicsScene& scene, const QSizeF& size);
    // Adds item to the scene and records its text with the room it had.
    void add(QGraphicsScene& scene, QGraphicsItem* item, const QString& text, const QString& shown, const QFont& font,
             const QRectF& room);

    QString title_;
    TextLook titleLook_;
    QString categoryTitle_;
    TextLook categoryTitleLook_;
    QString valueTitle_;
    TextLook valueTitleLook_;
    QStringList categories_;
    TextLook categoryLook_;
    double categoryTickReach_ = 0;
    ValueScale scale_;
    int decimals_ = 0;
    TextLook valueLook_;
    double valueTickReach_ = 0;
    QList<LegendEntry> entries_;
    LegendLook legendLook_;
    QList<QGraphicsItem*> items_;
    QList<DrawnText> drawn_;
    // Where the category labels end, for the category axis's title.
    double categoryLabelsBottom_ = 0;
    double valueLabelsLeft_ = 0;
};

}  // namespace kestrane::chartstate
