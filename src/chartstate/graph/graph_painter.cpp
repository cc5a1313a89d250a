/*
 * Paints a whole graph: background, legend, then the kind chosen by GraphType. The legend takes a
 * strip off the right of the area inside the margin, and what remains becomes frame.plot, the only
 * rectangle the kinds draw in. Fonts are sized here from the area's height, so the kinds receive
 * them ready. The painter's state is saved at the start and restored at the end.
 */
#include "chartstate/graph/graph_painter.h"

#include "chartstate/graph/graph_frame.h"
#include "chartstate/graph/graph_kinds.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace kestrane::graph {

namespace {

// Normal text height, as a share of the graph's height, and the smallest
// height any text gets whatever its FontSize; on a small graph, the pixel
// sizes that stay legible on screen.
constexpr double kNormalText = 1.0 / 32;
// The share governs above a height of 405 pixels, where it passes the 9 pixel minimum; the normal
// size leaves its 11 pixels above 352.
constexpr double kSmallestText = 1.0 / 45;
constexpr double kNormalPixels = 11.0;
constexpr double kSmallestPixels = 9.0;

// At a height of 720 the normal size is 22.5 and the smallest 16, so 50 percent would be 11.25 but
// gives 16. At 240 the two are 11 and 9.
QFont sizedFont(const QRectF& area, int percent) {
    QFont font(QStringLiteral("DejaVu Sans"));
    const double normal = std::max(kNormalPixels, area.height() * kNormalText);
    const double smallest = std::max(kSmallestPixels, area.height() * kSmallestText);
    font.setPixelSize(qRound(std::max(normal * percent / 100.0, smallest)));
    return font;
}

// Draws the legend at the right of `area` and returns the room left.
QRectF drawLegend(QPainter& painter, const QRectF& area, const GraphData& data, const TextRecord& record) {
    const QStringList entries = data.legend();
    if (entries.isEmpty()) {
        return area;
    }
    QFont font = sizedFont(area, data.fontSize(GraphText::Legend));
    // Many entries squeeze the lines so that all fit: 40 entries in 280 pixels get lines of 7 and
    // a font of at most 5 pixels. The font never drops below 1, as a pixel size must be positive.
    const double lineHeight = std::min(QFontMetricsF(font).height() * 1.4, area.height() / entries.size());
    font.setPixelSize(std::max(1, qRound(std::min(static_cast<double>(font.pixelSize()), lineHeight / 1.4))));
    const QFontMetricsF metrics(font);
    double widest = 0.0;
    for (const QString& entry : entries) {
        widest = std::max(widest, metrics.horizontalAdvance(entry));
    }
    const double swatch = metrics.height() * 0.8;
    // Square, half a square of gap, the widest text and one square to spare. Past 40 % of the area
    // the width is capped and long entries are elided.
    const double width = std::min(widest + swatch * 2.5, area.width() * 0.4);
    const double top = area.center().y() - lineHeight * entries.size() / 2;
    painter.save();
    painter.setFont(font);
    for (int i = 0; i < entries.size(); ++i) {
        const double y = top + lineHeight * i;
        const QRectF box(area.right() - width, y + (lineHeight - swatch) / 2, swatch, swatch);
        painter.setPen(QPen(outlineColour(), 0));
        // Entries name points, not sets: entry i takes the colour of point i + 1 in the first set.
        painter.setBrush(pointColour(data, 1, i + 1));
        painter.drawRect(box);
        painter.setPen(Qt::black);
        const QRectF text(box.right() + swatch * 0.5, y, width - swatch * 1.5, lineHeight);
        const QString shown = metrics.elidedText(entries.at(i), Qt::ElideRight, text.width());
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, shown);
        // Both the full entry and its elided form are recorded.
        record.add(entries.at(i), shown, font, metrics.boundingRect(text, Qt::AlignLeft | Qt::AlignVCenter, shown),
                   text);
    }
    painter.restore();
    // One more square's width separates the drawing from the legend.
    return area.adjusted(0, 0, -width - swatch, 0);
}

}  // namespace

void paintGraph(QPainter& painter, const QRectF& area, const GraphData& data, QList<chartstate::DrawnText>* texts) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Intersecting keeps a clip the caller may have set.
    painter.setClipRect(area, Qt::IntersectClip);
    painter.fillRect(area, QColor(0xEE, 0xEE, 0xEE));
    const double margin = std::max(4.0, area.height() / 40);
    const QRectF inner = area.adjusted(margin, margin, -margin, -margin);
    const TextRecord record(texts, area);
    // Braced members are evaluated in order, so the legend is painted here, before the kind. The
    // frame refers to record, which must outlive it.
    const GraphFrame frame{data, drawLegend(painter, inner, data, record),
                           sizedFont(area, data.fontSize(GraphText::Labels)),
                           sizedFont(area, data.fontSize(GraphText::Other)), record};
    switch (data.GraphType()) {
    case 1:
        drawPies(painter, frame, false);
        break;
    case 2:
        drawPies(painter, frame, true);
        break;
    case 3:
        drawBars(painter, frame, false);
        break;
    case 4:
        drawBars(painter, frame, true);
        break;
    case 5:
        drawGantt(painter, frame);
        break;
    case 6:
        drawLines(painter, frame, false);
        break;
    case 7:
        drawLines(painter, frame, true);
        break;
    case 8:
        drawAreas(painter, frame);
        break;
    case 9:
        drawScatter(painter, frame);
        break;
    case 10:
        drawPolar(painter, frame);
        break;
    // setGraphType lets only 1 to 11 through, so this is type 11.
    default:
        drawHighLowClose(painter, frame);
        break;
    }
    painter.restore();
}

}  // namespace kestrane::graph
