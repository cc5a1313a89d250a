/*
 * Draws the title, axis titles, axis labels and legend of a chart as graphics items in a scene,
 * and records each text with the room it had. The setters just store their values; place() removes
 * the items of the call before and builds new ones for the given size. Labels are placed before
 * titles, because they push categoryLabelsBottom_ and valueLabelsLeft_ outwards and placeTitles
 * reads both. Labels and titles are registered through add(), while the legend registers its frame
 * and texts itself.
 */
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

// Room between an axis's ticks and its labels, and inside the legend.
constexpr double kGap = 3;
constexpr double kLegendPadding = 3;
// Compared with the number of intervals in placeValues; above it the axis gets no labels at all
// rather than some of them.
constexpr int kMaxValueLabels = 51;
// No chart shows more characters of one text than this, whatever its width:
// a longer text is cut before it is measured.
constexpr qsizetype kMaxShownCharacters = 400;

// The item has neither scene nor parent yet, so the caller owns it until add() or setParentItem()
// hands it on. The Z value lifts it above items left at the default of 0.
QGraphicsSimpleTextItem* textItem(const QString& text, const ChartOverlay::TextLook& look) {
    auto* item = new QGraphicsSimpleTextItem(text);
    item->setFont(look.font);
    item->setBrush(look.colour);
    item->setZValue(1);
    return item;
}

// The text on one line: line breaks and other control characters as blanks.
QString oneLine(const QString& text) {
    // One character is replaced by one blank, so the length stays the same, which shownText relies
    // on when it compares sizes.
    QString line = text;
    for (QChar& c : line) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator) {
            c = u' ';
        }
    }
    return line;
}

}  // namespace

QString ChartOverlay::boundedText(const QString& text) {
    // One character beyond the limit is kept, so that the size tells whether the text was too
    // long. 400 characters come back whole; 1000 are first cut to 401 and then become 400 and an
    // ellipsis.
    const QString line = oneLine(text.left(kMaxShownCharacters + 1));
    return line.size() <= kMaxShownCharacters ? line : line.left(kMaxShownCharacters) + QChar(0x2026);
}

QString ChartOverlay::shownText(const QString& text, const QFont& font, double width) {
    const QString line = boundedText(text);
    const QFontMetricsF metrics(font);
    if (line.size() == text.size() && metrics.horizontalAdvance(line) <= width) {
        return line;
    }
    // Reached when the text was cut or is too wide. Callers may pass a negative width, for example
    // when the plot reaches the chart's lower edge, and it counts as 0.
    return metrics.elidedText(line, Qt::ElideRight, std::max(0.0, width));
}

// Like the other setters, this takes effect at the next place().
void ChartOverlay::setTitle(const QString& text, const TextLook& look) {
    title_ = text;
    titleLook_ = look;
}

void ChartOverlay::setAxisTitles(const QString& category, const TextLook& categoryLook, const QString& value,
                                 const TextLook& valueLook) {
    categoryTitle_ = category;
    categoryTitleLook_ = categoryLook;
    valueTitle_ = value;
    valueTitleLook_ = valueLook;
}

void ChartOverlay::setCategories(const QStringList& labels, const TextLook& look, double tickReach) {
    categories_ = labels;
    categoryLook_ = look;
    categoryTickReach_ = tickReach;
}

void ChartOverlay::setValues(const ValueScale& scale, int decimals, const TextLook& look, double tickReach) {
    scale_ = scale;
    decimals_ = decimals;
    valueLook_ = look;
    valueTickReach_ = tickReach;
}

void ChartOverlay::setLegend(const QList<LegendEntry>& entries, const LegendLook& look) {
    entries_ = entries;
    legendLook_ = look;
}

// removeItem gives the item back to the caller, hence the delete. The pointers in items_ must
// still be valid here, so forget() has to come first if the scene has deleted them. Deleting the
// legend's frame deletes its child items with it.
void ChartOverlay::place(QGraphicsScene& scene, const QSizeF& size, const QRectF& plot) {
    for (QGraphicsItem* item : items_) {
        scene.removeItem(item);
        delete item;
    }
    items_.clear();
    drawn_.clear();
    // Starting points for the titles, which hold when no labels are drawn.
    categoryLabelsBottom_ = plot.bottom() + categoryTickReach_;
    valueLabelsLeft_ = plot.left() - valueTickReach_;
    placeCategories(scene, size, plot);
    placeValues(scene, size, plot);
    placeTitles(scene, size, plot);
    placeLegend(scene, size);
}

void ChartOverlay::add(QGraphicsScene& scene, QGraphicsItem* item, const QString& text, const QString& shown,
                       const QFont& font, const QRectF& room) {
    // The item must have its final position and rotation by now, because its bounds in the scene
    // are recorded here.
    scene.addItem(item);
    items_.append(item);
    drawn_.append(DrawnText{text, font, item->sceneBoundingRect(), shown, room});
}

void ChartOverlay::placeTitles(QGraphicsScene& scene, const QSizeF& size, const QRectF& plot) {
    const QString title = oneLine(title_);
    if (titleLook_.visible && !title.trimmed().isEmpty()) {
        const QString shown = shownText(title, titleLook_.font, size.width());
        auto* item = textItem(shown, titleLook_);
        const QRectF bounds = item->boundingRect();
        // Centred in the strip above the plot, but never above the chart's edge. With the plot at
        // 40 and a text 20 high, y is 10; with the plot at 10 it would be -5 and becomes 0.
        item->setPos((size.width() - bounds.width()) / 2, std::max(0.0, (plot.top() - bounds.height()) / 2));
        add(scene, item, title, shown, titleLook_.font, QRectF(0, 0, size.width(), plot.top()));
    }
    const QString category = oneLine(categoryTitle_);
    if (categoryTitleLook_.visible && !category.trimmed().isEmpty()) {
        const QString shown = shownText(category, categoryTitleLook_.font, plot.width());
        auto* item = textItem(shown, categoryTitleLook_);
        const QRectF bounds = item->boundingRect();
        item->setPos(plot.center().x() - bounds.width() / 2, categoryLabelsBottom_ + kGap);
        add(scene, item, category, shown, categoryTitleLook_.font,
            QRectF(0, categoryLabelsBottom_, size.width(), size.height() - categoryLabelsBottom_));
    }
    const QString value = oneLine(valueTitle_);
    if (valueTitleLook_.visible && !value.trimmed().isEmpty()) {
        // The title is turned upright, so the plot's height limits its length.
        const QString shown = shownText(value, valueTitleLook_.font, plot.height());
        auto* item = textItem(shown, valueTitleLook_);
        const QRectF bounds = item->boundingRect();
        // Read upwards, centred on the plot's height.
        item->setRotation(-90);
        // After the turn by -90 degrees the item's origin is its lower left corner. With the
        // plot's centre at 100 and a text 80 long, it starts at 140 and runs up to 60.
        item->setPos(valueLabelsLeft_ - kGap - bounds.height(), plot.center().y() + bounds.width() / 2);
        add(scene, item, value, shown, valueTitleLook_.font, QRectF(0, 0, valueLabelsLeft_, size.height()));
    }
}

void ChartOverlay::placeCategories(QGraphicsScene& scene, const QSizeF& size, const QRectF& plot) {
    if (!categoryLook_.visible || categories_.isEmpty()) {
        return;
    }
    const QFontMetricsF metrics(categoryLook_.font);
    const double width = plot.width() / static_cast<double>(categories_.size());
    const double top = plot.bottom() + categoryTickReach_;
    double widest = 0;
    for (const QString& label : categories_) {
        widest = std::max(widest, metrics.horizontalAdvance(boundedText(label)));
    }
    // One label too wide turns them all. A plot 300 wide with 6 categories leaves 50 each, so a
    // label of 48 plus the gap of 3 no longer fits.
    const bool upright = widest + kGap > width;
    for (qsizetype i = 0; i < categories_.size(); ++i) {
        const QString label = oneLine(categories_.at(i));
        // An upright label may be as long as the space below the ticks, a level one as wide as its
        // category.
        const QString shown = shownText(label, categoryLook_.font, upright ? size.height() - top - kGap : width);
        auto* item = textItem(shown, categoryLook_);
        const QRectF bounds = item->boundingRect();
        const double centre = plot.left() + (static_cast<double>(i) + 0.5) * width;
        if (upright) {
            // Read upwards, its end just under the axis.
            item->setRotation(-90);
            // The origin is the lower left corner of the turned text, so adding its length puts
            // the upper end at top + kGap.
            item->setPos(centre - bounds.height() / 2, top + kGap + bounds.width());
        } else {
            item->setPos(centre - bounds.width() / 2, top + kGap);
        }
        add(scene, item, label, shown, categoryLook_.font,
            QRectF(plot.left() + static_cast<double>(i) * width, top, width, size.height() - top));
        categoryLabelsBottom_ = std::max(categoryLabelsBottom_, item->sceneBoundingRect().bottom());
    }
}

void ChartOverlay::placeValues(QGraphicsScene& scene, const QSizeF& size, const QRectF& plot) {
    const double span = scale_.high - scale_.low;
    // The conditions are written as !(x > 0) so that NaN is turned away as well.
    if (!valueLook_.visible || !(span > 0) || !(scale_.interval > 0) || span / scale_.interval > kMaxValueLabels) {
        return;
    }
    const QLocale locale;
    // The small addition makes up for rounding: 0.3 / 0.1 comes out just below 3, and without it
    // the label at the top of the axis would be missing.
    const auto ticks = static_cast<int>(std::floor(span / scale_.interval + 1e-9));
    const double right = plot.left() - valueTickReach_;
    for (int k = 0; k <= ticks; ++k) {
        // Computed from low each time, so that rounding errors do not add up from tick to tick.
        const double value = scale_.low + k * scale_.interval;
        const QString text = locale.toString(value, 'f', decimals_);
        auto* item = textItem(text, valueLook_);
        const QRectF bounds = item->boundingRect();
        // Scene coordinates grow downwards, so low lies at the plot's bottom. On a scale from 0 to
        // 10 with the plot from 100 to 300, the value 5 lands at 200.
        const double y = plot.bottom() - (value - scale_.low) / span * plot.height();
        item->setPos(right - kGap - bounds.width(), y - bounds.height() / 2);
        add(scene, item, text, text, valueLook_.font, QRectF(0, 0, right, size.height()));
        valueLabelsLeft_ = std::min(valueLabelsLeft_, item->sceneBoundingRect().left());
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
    // Grows to enclose each entry. These coordinates are relative to the frame, which is moved
    // into place at the end with its children.
    QRectF inner(at, QSizeF(0, 0));
    QList<std::pair<QGraphicsSimpleTextItem*, QString>> texts;
    for (const LegendEntry& entry : entries_) {
        const QString whole = oneLine(entry.text);
        const double marker = std::round(QFontMetricsF(legendLook_.font).height() * 0.5);
        // Leaves room for the marker, the gap beside it and the padding on both sides, with one
        // padding to spare.
        const QString shown = shownText(whole, legendLook_.font, size.width() - marker - 4 * kLegendPadding);
        auto* text = textItem(shown, textLook);
        text->setParentItem(frame);
        texts.append({text, whole});
        const QSizeF line = text->boundingRect().size();
        auto* square =
            new QGraphicsRectItem(QRectF(at.x(), at.y() + (line.height() - marker) / 2, marker, marker), frame);
        square->setBrush(entry.colour);
        square->setPen(QPen(Qt::black, 0));
        text->setPos(at.x() + marker + kLegendPadding, at.y());
        inner |= QRectF(at, QSizeF(marker + kLegendPadding + line.width(), line.height()));
        // A horizontal legend stays on one row: the next entry starts to the right of all the
        // earlier ones, otherwise below them.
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
    // Centred on the box but kept inside the chart. With a height of 200, a box centre of 180 and
    // a legend 60 high, 150 is reduced to 140. The inner max keeps the upper bound from falling
    // below 0, as std::clamp requires.
    const double top =
        std::clamp(box.center().y() - outer.height() / 2, 0.0, std::max(0.0, size.height() - outer.height()));
    frame->setPos(std::max(0.0, box.right() - outer.width()), top);
    scene.addItem(frame);
    items_.append(frame);
    // Recorded after the frame has been moved, since the texts' scene bounds move with it. The
    // texts are not put into items_, because the frame owns them.
    for (const auto& [item, whole] : texts) {
        drawn_.append(
            DrawnText{whole, legendLook_.font, item->sceneBoundingRect(), item->text(), QRectF(QPointF(0, 0), size)});
    }
}

}  // namespace kestrane::chartstate
