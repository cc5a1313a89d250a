#pragma once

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

// The texts of a chart whose places depend on the chart's size: the labels of
// the axes and the legend. They are drawn over the chart so that every one is
// whole: a label for each tick up to the top of the value axis, each category
// label under its bar (upright when the categories are too narrow for it side
// by side), and a legend as large as its entries.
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

    void setCategories(const QStringList& labels, const TextLook& look);
    void setValues(const ValueScale& scale, int decimals, const TextLook& look);
    void setLegend(const QList<LegendEntry>& entries, const LegendLook& look);

    // Replaces the items drawn in scene for a chart of the given size whose
    // plot area is plot. The items belong to the scene; forget() before the
    // scene is cleared.
    void place(QGraphicsScene& scene, const QSizeF& size, const QRectF& plot);
    void forget() { items_.clear(); }

private:
    void placeCategories(QGraphicsScene& scene, const QRectF& plot);
    void placeValues(QGraphicsScene& scene, const QRectF& plot);
    void placeLegend(QGraphicsScene& scene, const QSizeF& size);

    QStringList categories_;
    TextLook categoryLook_;
    ValueScale scale_;
    int decimals_ = 0;
    TextLook valueLook_;
    QList<LegendEntry> entries_;
    LegendLook legendLook_;
    QList<QGraphicsItem*> items_;
};

}  // namespace kestrane::chartstate
