/*
 * Lays a chart's content out in a rectangle measured in twips and paints it there with plain
 * QPainter calls. The layout fixes the plot, the legend box and the place of each text; the
 * painting starts from that result and adds backgrounds, grid, bars, axes and legend markers, with
 * the texts last. Ticks, value positions and paper fonts come from helpers that both halves call,
 * so labels and grid lines agree. The painter's logical unit has to be a twip too, because font
 * sizes and line widths are given in that unit.
 */
#include "chartstate/diag/paper_chart.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace kestrane::chartstate {

namespace {

constexpr double kTwipsPerPoint = 20;
constexpr double kPadding = 60;           // inside the chart's edges
constexpr double kGap = 50;               // between the title, the plot, its labels and the legend
constexpr double kHairline = 8;           // the thinnest line drawn
constexpr double kPenTwipsPerPixel = 10;  // a line one pixel wide on screen
constexpr int kMaxValueLabels = 51;
constexpr int kWrapped = Qt::TextWordWrap | Qt::AlignHCenter | Qt::AlignTop;

// Sets the size in pixels, which are the painter's logical units, so it does not depend on the
// device's resolution: 10 points become 200. A font without a point size reports -1 and is taken
// as 8 points. Without hinting, glyph widths are not fitted to a pixel grid, which keeps measured
// and painted widths close.
QFont paperFont(QFont font) {
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : 8;
    font.setPixelSize(std::max(1, qRound(points * kTwipsPerPoint)));
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// A pen 1 wide becomes 10 and one 0 wide becomes 8; a pen that draws nothing stays that way.
QPen paperPen(QPen pen) {
    if (pen.style() != Qt::NoPen) {
        pen.setWidthF(std::max(kHairline, pen.widthF() * kPenTwipsPerPixel));
    }
    return pen;
}

// The height of `text` broken between words to `width`.
double wrappedHeight(const QFontMetricsF& metrics, const QString& text, double width) {
    return metrics.boundingRect(QRectF(0, 0, width, 1e9), kWrapped, text).height();
}

struct ValueTick {
    double value;
    QString label;
};

QList<ValueTick> valueTicks(const ChartContent& content) {
    QList<ValueTick> ticks;
    const ValueScale& scale = content.scale;
    const double span = scale.high - scale.low;
    // A flat or reversed scale, an interval that is not positive, or more than 51 intervals gives
    // no ticks, hence neither value labels nor grid lines. The negated comparisons catch NaN as
    // well.
    if (!(span > 0) || !(scale.interval > 0) || span / scale.interval > kMaxValueLabels) {
        return ticks;
    }
    const QLocale locale;
    // The small addition makes up for rounding: 0.3 / 0.1 comes out just under 3 and would
    // otherwise lose the top tick.
    const auto count = static_cast<int>(std::floor(span / scale.interval + 1e-9));
    for (int k = 0; k <= count; ++k) {
        const double value = scale.low + k * scale.interval;
        ticks.append({value, locale.toString(value, 'f', content.decimals)});
    }
    return ticks;
}

// Page y grows downwards, so values are measured up from the plot's bottom: on a scale of 0 to 50,
// in a plot 500 high with its bottom at 1000, the value 20 lands at 800. Values off the scale stop
// at the plot's edge.
double valueY(const ChartContent& content, const QRectF& plot, double value) {
    const double span = content.scale.high - content.scale.low;
    const double share = span > 0 ? (value - content.scale.low) / span : 0;
    return plot.bottom() - std::clamp(share, 0.0, 1.0) * plot.height();
}

// A single layout pass. Title and legend each take their strip and return the edge that is left,
// so the order in run() matters. Use an object for one run only, since the texts pile up in
// result_, and keep the content alive meanwhile, since it is held by reference.
class Layout {
public:
    Layout(const ChartContent& content, const QRectF& rect) : c_(content), rect_(rect) {}

    PaperChartLayout run() {
        const QRectF inner = rect_.adjusted(kPadding, kPadding, -kPadding, -kPadding);
        const double top = title(inner);
        const double right = legend(inner, top);
        const QList<ValueTick> ticks = c_.valueLook.visible ? valueTicks(c_) : QList<ValueTick>();
        const QFontMetricsF valueMetrics(paperFont(c_.valueLook.font));
        double labelsWidth = 0;
        for (const ValueTick& tick : ticks) {
            labelsWidth = std::max(labelsWidth, valueMetrics.horizontalAdvance(tick.label));
        }
        // The top label is centred on its tick and reaches half a line above it, so the plot
        // starts that much lower.
        const double halfLine = ticks.isEmpty() ? 0 : valueMetrics.height() / 2;
        const double left = inner.left() + labelsWidth + (ticks.isEmpty() ? 0 : kGap);
        // The labels' height depends on the plot's width, so left and right must be known first.
        // The call also sets the width and direction that categories() uses later.
        const double bottom = inner.bottom() - categoriesHeight(right - left) - kGap;
        result_.plot = QRectF(QPointF(left, top + halfLine), QPointF(right, std::max(top + halfLine, bottom)));
        for (const ValueTick& tick : ticks) {
            const double y = valueY(c_, result_.plot, tick.value);
            add(tick.label, c_.valueLook.font, c_.valueLook.colour,
                QRectF(inner.left(), y - halfLine, labelsWidth, 2 * halfLine), false, Qt::AlignRight);
        }
        categories();
        return result_;
    }

private:
    // The title's lines at the top; returns the top of what is below.
    double title(const QRectF& inner) {
        if (c_.title.isEmpty()) {
            return inner.top();
        }
        const QFontMetricsF metrics(paperFont(c_.titleFont));
        const double height = wrappedHeight(metrics, c_.title, inner.width());
        add(c_.title, c_.titleFont, c_.titleColour, QRectF(inner.left(), inner.top(), inner.width(), height), false);
        return inner.top() + height + kGap;
    }

    // The legend at the right, centred on the height below the title; returns
    // the right edge left to the plot.
    double legend(const QRectF& inner, double top) {
        const ChartOverlay::LegendLook& look = c_.legendLook;
        if (!look.visible || c_.legend.isEmpty()) {
            return inner.right();
        }
        const QFontMetricsF metrics(paperFont(look.font));
        const double line = metrics.height();
        double textWidth = 0;
        for (const ChartOverlay::LegendEntry& entry : c_.legend) {
            textWidth = std::max(textWidth, metrics.horizontalAdvance(entry.text));
        }
        const double marker = std::round(line * 0.6);
        // The three gaps lie before the marker, between marker and text, and after the text: with
        // a line of 200 and texts up to 800 wide, 120 + 800 + 150 = 1070.
        const double width = marker + textWidth + 3 * kGap;
        const double height = line * static_cast<double>(c_.legend.size()) + 2 * kGap;
        const double centre = (top + inner.bottom()) / 2;
        result_.legend = QRectF(inner.right() - width, std::max(top, centre - height / 2), width, height);
        double y = result_.legend.top() + kGap;
        for (const ChartOverlay::LegendEntry& entry : c_.legend) {
            add(entry.text, look.font, look.colour,
                QRectF(result_.legend.left() + 2 * kGap + marker, y, textWidth, line), false, Qt::AlignLeft);
            y += line;
        }
        return result_.legend.left() - 2 * kGap;
    }

    // Side by side when every label fits its category with room to spare,
    // else upright; returns the height the labels take.
    double categoriesHeight(double plotWidth) {
        if (!c_.categoryLook.visible || c_.categories.isEmpty()) {
            return 0;
        }
        const QFontMetricsF metrics(paperFont(c_.categoryLook.font));
        categoryWidth_ = plotWidth / static_cast<double>(c_.categories.size());
        double longest = 0;
        for (const QString& label : c_.categories) {
            longest = std::max(longest, metrics.horizontalAdvance(label));
        }
        // One label that is too long turns them all: 8 categories on a width of 4000 get 500 each,
        // and a label of 460 plus the gap of 50 exceeds that. The height taken is then the longest
        // label's width.
        upright_ = longest + kGap > categoryWidth_;
        categoryLabelHeight_ = upright_ ? longest : metrics.height();
        return categoryLabelHeight_;
    }

    void categories() {
        if (!c_.categoryLook.visible) {
            return;
        }
        const QRectF& plot = result_.plot;
        for (qsizetype i = 0; i < c_.categories.size(); ++i) {
            const double left = plot.left() + static_cast<double>(i) * categoryWidth_;
            add(c_.categories.at(i), c_.categoryLook.font, c_.categoryLook.colour,
                QRectF(left, plot.bottom() + kGap, categoryWidth_, categoryLabelHeight_), upright_);
        }
    }

    void add(const QString& text, const QFont& font, const QColor& colour, const QRectF& place, bool upright,
             int alignment = Qt::AlignHCenter) {
        // Empty texts leave no entry, so positions in the list do not match category or legend
        // indices.
        if (text.isEmpty()) {
            return;
        }
        result_.texts.append({DrawnText{text, paperFont(font), place, text, place}, colour, alignment, upright});
    }

    const ChartContent& c_;
    QRectF rect_;
    PaperChartLayout result_;
    double categoryWidth_ = 0;
    double categoryLabelHeight_ = 0;
    bool upright_ = false;
};

void paintText(QPainter& painter, const PaperChartLayout::Text& laid) {
    const DrawnText& text = laid.drawn;
    painter.setFont(text.font);
    painter.setPen(laid.colour);
    if (!laid.upright) {
        painter.drawText(text.place, Qt::TextWordWrap | Qt::AlignTop | laid.alignment, text.text);
        return;
    }
    // Read upwards, its end just under the axis.
    painter.save();
    // After the turn, x runs up the page and the origin is the top centre of the place. The box
    // therefore lies at negative x, and right alignment puts the text's end at the top.
    painter.translate(text.place.center().x(), text.place.top());
    painter.rotate(-90);
    const QFontMetricsF metrics(text.font);
    painter.drawText(QRectF(-text.place.height(), -metrics.height() / 2, text.place.height(), metrics.height()),
                     Qt::AlignRight | Qt::AlignVCenter, text.text);
    painter.restore();
}

}  // namespace

PaperChartLayout layOutPaperChart(const ChartContent& content, const QRectF& rect) {
    return Layout(content, rect).run();
}

void paintPaperChart(QPainter& painter, const ChartContent& content, const QRectF& rect) {
    const PaperChartLayout layout = layOutPaperChart(content, rect);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect, content.background);
    painter.fillRect(layout.plot, content.plotBackground);
    painter.setPen(paperPen(content.gridPen));
    for (const ValueTick& tick : valueTicks(content)) {
        const double y = valueY(content, layout.plot, tick.value);
        painter.drawLine(QPointF(layout.plot.left(), y), QPointF(layout.plot.right(), y));
    }
    // Counting at least one category avoids a division by zero; without labels, the first value's
    // bars stand in the middle of the whole plot.
    const auto categories = std::max<qsizetype>(1, content.categories.size());
    const double width = layout.plot.width() / static_cast<double>(categories);
    for (qsizetype i = 0; i < categories; ++i) {
        double base = std::max(content.scale.low, 0.0);
        const double centre = layout.plot.left() + (static_cast<double>(i) + 0.5) * width;
        // Each bar starts where the one before it ended: on a scale from 0, values 3 and 4 cover 0
        // to 3 and 3 to 7. The order of the groups is thus the stacking order.
        for (const ChartContent::Bars& bars : content.bars) {
            // A group with fewer values than there are categories yields 0 here and draws no bar.
            const double value = bars.values.value(i, 0.0);
            if (value == 0) {
                continue;
            }
            const double top = valueY(content, layout.plot, base + value);
            const double bottom = valueY(content, layout.plot, base);
            // A negative value runs down from the base, so the ends are sorted to keep the
            // rectangle upright.
            painter.fillRect(QRectF(QPointF(centre - width * content.barWidth / 2, std::min(top, bottom)),
                                    QPointF(centre + width * content.barWidth / 2, std::max(top, bottom))),
                             bars.colour);
            base += value;
        }
    }
    // The axes follow the bars so that their lines are not covered.
    painter.setPen(paperPen(content.valueAxisPen));
    painter.drawLine(layout.plot.topLeft(), layout.plot.bottomLeft());
    painter.setPen(paperPen(content.categoryAxisPen));
    painter.drawLine(layout.plot.bottomLeft(), layout.plot.bottomRight());
    if (!layout.legend.isEmpty()) {
        const ChartOverlay::LegendLook& look = content.legendLook;
        painter.setPen(paperPen(look.border));
        painter.setBrush(look.background);
        painter.drawRect(layout.legend);
        const QFontMetricsF metrics(paperFont(look.font));
        // Marker size, starting gap and line step repeat the sums in Layout::legend(); change both
        // together, or the markers drift away from their texts.
        const double marker = std::round(metrics.height() * 0.6);
        double y = layout.legend.top() + kGap;
        for (const ChartOverlay::LegendEntry& entry : content.legend) {
            painter.setPen(QPen(Qt::black, kHairline));
            painter.setBrush(entry.colour);
            painter.drawRect(QRectF(layout.legend.left() + kGap, y + (metrics.height() - marker) / 2, marker, marker));
            y += metrics.height();
        }
    }
    for (const PaperChartLayout::Text& text : layout.texts) {
        paintText(painter, text);
    }
    painter.restore();
}

}  // namespace kestrane::chartstate
