#include "chartstate/diag/chart_overlay.h"

#include <QFontMetricsF>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace kestrane::chartstate {

namespace {

// Room between an axis and its labels, and inside the legend.
constexpr double kGap = 4;
constexpr double kLegendPadding = 3;
constexpr int kMaxValueLabels = 51;

QGraphicsSimpleTextItem* textItem(const QString& text, const ChartOverlay::TextLook& look) {
    auto* item = new QGraphicsSimpleTextItem(text);
    item->setFont(look.font);
    item->setBrush(look.colour);
    item->setZValue(1);
    return item;
}

}  // namespace

void ChartOverlay::setCategories(const QStringList& labels, const TextLook& look) {
    categories_ = labels;
    categoryLook_ = look;
}

void ChartOverlay::setValues(const ValueScale& scale, int decimals, const TextLook& look) {
    scale_ = scale;
    decimals_ = decimals;
    valueLook_ = look;
}

void ChartOverlay::setLegend(const QList<LegendEntry>& entries, const LegendLook& look) {
    entries_ = entries;
    legendLook_ = look;
}

void ChartOverlay::place(QGraphicsScene& scene, const QSizeF& size, const QRectF& plot) {
    for (QGraphicsItem* item : items_) {
        scene.removeItem(item);
        delete item;
    }
    items_.clear();
    placeCategories(scene, plot);
    placeValues(scene, plot);
    placeLegend(scene, size);
}

void ChartOverlay::placeCategories(QGraphicsScene& scene, const QRectF& plot) {
    if (!categoryLook_.visible || categories_.isEmpty()) {
        return;
    }
    const QFontMetricsF metrics(categoryLook_.font);
    const double width = plot.width() / static_cast<double>(categories_.size());
    double widest = 0;
    for (const QString& label : categories_) {
        widest = std::max(widest, metrics.horizontalAdvance(label));
    }
    const bool upright = widest + kGap > width;
    for (qsizetype i = 0; i < categories_.size(); ++i) {
        auto* item = textItem(categories_.at(i), categoryLook_);
        const QRectF bounds = item->boundingRect();
        const double centre = plot.left() + (static_cast<double>(i) + 0.5) * width;
        if (upright) {
            // Read upwards, its end just under the axis.
            item->setRotation(-90);
            item->setPos(centre - bounds.height() / 2, plot.bottom() + kGap + bounds.width());
        } else {
            item->setPos(centre - bounds.width() / 2, plot.bottom() + kGap);
        }
        scene.addItem(item);
        items_.append(item);
    }
}

void ChartOverlay::placeValues(QGraphicsScene& scene, const QRectF& plot) {
    const double span = scale_.high - scale_.low;
    if (!valueLook_.visible || !(span > 0) || !(scale_.interval > 0) || span / scale_.interval > kMaxValueLabels) {
        return;
    }
    const QLocale locale;
    const auto ticks = static_cast<int>(std::floor(span / scale_.interval + 1e-9));
    for (int k = 0; k <= ticks; ++k) {
        const double value = scale_.low + k * scale_.interval;
        auto* item = textItem(locale.toString(value, 'f', decimals_), valueLook_);
        const QRectF bounds = item->boundingRect();
        const double y = plot.bottom() - (value - scale_.low) / span * plot.height();
        item->setPos(plot.left() - kGap - bounds.width(), y - bounds.height() / 2);
        scene.addItem(item);
        items_.append(item);
    }
}

void ChartOverlay::placeLegend(QGraphicsScene& scene, const QSizeF& size) {
    if (!legendLook_.visible || entries_.isEmpty()) {
        return;
    }
    auto* frame = new QGraphicsRectItem;
    frame->setBrush(legendLook_.background);
    frame->setPen(legendLook_.border);
    frame->setZValue(1);
    const TextLook textLook{true, legendLook_.font, legendLook_.colour};
    QPointF at(kLegendPadding, kLegendPadding);
    QRectF inner(at, QSizeF(0, 0));
    for (const LegendEntry& entry : entries_) {
        auto* text = textItem(entry.text, textLook);
        text->setParentItem(frame);
        const QSizeF line = text->boundingRect().size();
        const double marker = std::round(line.height() * 0.5);
        auto* square =
            new QGraphicsRectItem(QRectF(at.x(), at.y() + (line.height() - marker) / 2, marker, marker), frame);
        square->setBrush(entry.colour);
        square->setPen(QPen(Qt::black, 0));
        text->setPos(at.x() + marker + kLegendPadding, at.y());
        inner |= QRectF(at, QSizeF(marker + kLegendPadding + line.width(), line.height()));
        if (legendLook_.horizontal) {
            at.rx() = inner.right() + 2 * kLegendPadding;
        } else {
            at.ry() = inner.bottom() + 1;
        }
    }
    const QSizeF outer = inner.size() + QSizeF(2 * kLegendPadding, 2 * kLegendPadding);
    frame->setRect(QRectF(QPointF(0, 0), outer));
    const QRectF box(legendLook_.box.left() * size.width(), legendLook_.box.top() * size.height(),
                     legendLook_.box.width() * size.width(), legendLook_.box.height() * size.height());
    const double top =
        std::clamp(box.center().y() - outer.height() / 2, 0.0, std::max(0.0, size.height() - outer.height()));
    frame->setPos(std::max(0.0, box.right() - outer.width()), top);
    scene.addItem(frame);
    items_.append(frame);
}

}  // namespace kestrane::chartstate
