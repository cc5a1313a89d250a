// Vertical and horizontal bars, side by side, stacked or stacked to 100 %,
// flat or in three dimensions, where the "Z" styles put the sets one behind
// the other.
#include "chartstate/graph/graph_frame.h"
#include "chartstate/graph/graph_kinds.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <vector>

namespace kestrane::graph {

namespace {

// Listed in the order of the style pairs: drawBars picks one by half the style number.
enum class Grouping { SideBySide, Stacked, Percent, Depth };

// A negative value gives a high below its low, so code that needs the lower end must take the
// smaller of the two.
struct Bar {
    int category = 0;  // 0-based
    int slot = 0;      // place within the category, 0-based
    int depthRow = 0;  // 0 front
    double low = 0.0;
    double high = 0.0;
    QColor colour;
};

// The slots share the thickness of one category's band, while the depth rows share the depth of
// the whole drawing.
struct BarLayout {
    std::vector<Bar> bars;
    int categories = 0;
    int slotCount = 1;
    int depthRows = 1;
    bool percent = false;
    bool pointCategories = true;  // categories are points (labels), else sets (numbers)
};

// Side by side and in depth, the points are the categories and values keep their sign. Stacked and
// in percent, each set is one category and its points are piled up in a single bar. A set with
// points 30 and 10 gives bars 0 to 30 and 30 to 40, or 0 to 75 and 75 to 100 in percent.
BarLayout layoutBars(const GraphData& data, Grouping grouping) {
    BarLayout layout;
    const int sets = data.NumSets();
    if (grouping == Grouping::SideBySide || grouping == Grouping::Depth) {
        layout.categories = data.maxPointCount();
        layout.slotCount = grouping == Grouping::SideBySide ? sets : 1;
        layout.depthRows = grouping == Grouping::Depth ? sets : 1;
        for (int set = 1; set <= sets; ++set) {
            for (int point = 1; point <= data.pointCount(set); ++point) {
                const bool side = grouping == Grouping::SideBySide;
                layout.bars.push_back({point - 1, side ? set - 1 : 0, side ? 0 : set - 1, 0.0, data.value(set, point),
                                       pointColour(data, set, point)});
            }
        }
        return layout;
    }
    layout.categories = sets;
    layout.percent = grouping == Grouping::Percent;
    layout.pointCategories = false;
    for (int set = 1; set <= sets; ++set) {
        double total = 0.0;
        for (int point = 1; point <= data.pointCount(set); ++point) {
            total += std::max(0.0, data.value(set, point));
        }
        double base = 0.0;
        for (int point = 1; point <= data.pointCount(set); ++point) {
            // Negative values count as 0 here, as they do in the total, so the pile never shrinks
            // and the percentages add up to 100 when the total is above 0.
            double value = std::max(0.0, data.value(set, point));
            if (layout.percent) {
                value = total > 0.0 ? value * 100.0 / total : 0.0;
            }
            layout.bars.push_back({set - 1, 0, 0, base, base + value, pointColour(data, set, point)});
            base += value;
        }
    }
    return layout;
}

// Both ends start at 0, so the scale is asked to cover the zero line that bars start from, even if
// the values all have one sign.
ValueScale scaleOf(const BarLayout& layout) {
    if (layout.percent) {
        return linearScale(0.0, 100.0);
    }
    double low = 0.0;
    double high = 0.0;
    for (const Bar& bar : layout.bars) {
        low = std::min({low, bar.low, bar.high});
        high = std::max({high, bar.low, bar.high});
    }
    return linearScale(low, high);
}

QString categoryText(const GraphData& data, const BarLayout& layout, int category) {
    return layout.pointCategories ? data.label(category + 1) : QString::number(category + 1);
}

}  // namespace

void drawBars(QPainter& painter, const GraphFrame& frame, bool threeD) {
    const GraphData& data = frame.data;
    const int style = data.GraphStyle();
    // Odd styles are horizontal and each pair shares a grouping: style 5 is horizontal and, as 5 /
    // 2 is 2, Percent. Pair 3 is Depth only in three dimensions; flat drawings fall back to
    // SideBySide.
    const bool horizontal = style % 2 == 1;
    const Grouping groupings[] = {Grouping::SideBySide, Grouping::Stacked, Grouping::Percent,
                                  threeD ? Grouping::Depth : Grouping::SideBySide};
    const BarLayout layout = layoutBars(data, groupings[std::clamp(style / 2, 0, 3)]);
    const ValueScale scale = scaleOf(layout);

    const QFontMetricsF labelMetrics(frame.labelFont);
    QRectF plot = frame.plot;
    const double tickSpace = tickTextWidth(frame, scale, layout.percent);
    const double otherHeight = QFontMetricsF(frame.otherFont).height();
    if (horizontal) {
        // The category labels get the width of 16 average characters, but at most 30 % of the
        // plot.
        plot.adjust(std::min(plot.width() * 0.3, labelMetrics.averageCharWidth() * 16), 0, 0, -otherHeight - 4);
    } else {
        // A three-dimensional drawing gives part of its width to the depth.
        QStringList texts;
        for (int category = 0; category < layout.categories; ++category) {
            texts.append(categoryText(data, layout, category));
        }
        const double band = (plot.width() - tickSpace) / std::max(1, layout.categories) * (threeD ? 0.7 : 1.0);
        plot.adjust(tickSpace, 0, 0, -labelsHeight(frame, texts, band));
    }
    // A bar's depth follows its thickness; the "Z" rows share a third of the room.
    const double across = (horizontal ? plot.height() : plot.width()) / std::max(1, layout.categories);
    // With one category band of 100 and one slot, the depth is min(42, 25) = 25; with three slots
    // it is min(14, 25) = 14, so thin bars don't get boxes deeper than they are wide. Flat bars
    // have none.
    const double boxDepth = layout.depthRows > 1
                                ? std::min(plot.width(), plot.height()) * 0.3
                                : (threeD ? std::min(across * 0.7 / layout.slotCount * 0.6, across * 0.25) : 0.0);
    // Screen y grows downwards, so the negative part moves the back up as well as to the right.
    const QPointF depth(boxDepth, -boxDepth);
    // Frees room at the top and right equal to the depth, so that the plot moved by depth still
    // ends at the former edges.
    plot.adjust(0, boxDepth, -boxDepth, 0);
    const QPointF rowShift = depth / layout.depthRows;

    painter.save();
    painter.fillRect(plot.translated(depth), plotBackground());
    drawValueAxis(painter, frame, plot.translated(depth), scale, !horizontal, layout.percent, -depth);
    // Worked out again because the plot has since lost the room taken by the depth.
    const double band = (horizontal ? plot.height() : plot.width()) / std::max(1, layout.categories);
    for (int category = 0; category < layout.categories; ++category) {
        const QString text = categoryText(data, layout, category);
        if (horizontal) {
            const QRectF box(frame.plot.left(), plot.top() + band * category, plot.left() - frame.plot.left() - 4,
                             band);
            drawCategoryText(painter, frame, box, text, Qt::AlignRight | Qt::AlignVCenter);
        } else {
            const QRectF box(plot.left() + band * category, plot.bottom() + 4, band,
                             frame.plot.bottom() - plot.bottom() - 4);
            drawCategoryText(painter, frame, box, text);
        }
    }

    std::vector<Bar> order = layout.bars;
    // Rows at the back are drawn first so that nearer ones cover them; the stable sort keeps the
    // layout's order within a row.
    std::stable_sort(order.begin(), order.end(), [](const Bar& a, const Bar& b) { return a.depthRow > b.depthRow; });
    // The bars fill 70 % of a band, with 15 % free on either side. In a band of 100 with two slots
    // each bar is 35 thick, and they start at 15 and 50.
    const double thickness = band * 0.7 / layout.slotCount;
    painter.setPen(QPen(outlineColour(), 0));
    for (const Bar& bar : order) {
        const double start = band * bar.category + band * 0.15 + thickness * bar.slot;
        const double from = scale.fraction(bar.low);
        const double to = scale.fraction(bar.high);
        // Taking the smaller and larger fraction keeps the rectangle's width and height from going
        // negative for a bar below zero.
        QRectF front =
            horizontal
                ? QRectF(QPointF(plot.left() + std::min(from, to) * plot.width(), plot.top() + start),
                         QPointF(plot.left() + std::max(from, to) * plot.width(), plot.top() + start + thickness))
                : QRectF(QPointF(plot.left() + start, plot.bottom() - std::max(from, to) * plot.height()),
                         QPointF(plot.left() + start + thickness, plot.bottom() - std::min(from, to) * plot.height()));
        front.translate(rowShift * bar.depthRow);
        if (threeD) {
            // A box in a depth row is only 0.7 of the row shift deep, which leaves a gap before
            // the row behind it.
            drawBox(painter, front, layout.depthRows > 1 ? rowShift * 0.7 : depth, bar.colour);
        } else {
            painter.setBrush(bar.colour);
            painter.drawRect(front);
        }
    }
    painter.restore();
}

}  // namespace kestrane::graph
