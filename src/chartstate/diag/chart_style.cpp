/*
 * Turns the colours and font settings stored with a chart into the Qt objects it is drawn with.
 */
#include "chartstate/diag/chart_style.h"

#include <algorithm>

namespace kestrane::chartstate {

namespace {

constexpr int kMaxPointSize = 144;

}  // namespace

// Red sits in the lowest byte and the top byte is ignored: 0x00FF8000 gives red 0, green 128, blue
// 255.
QColor fromColorRef(qint32 colorRef) {
    const auto value = static_cast<quint32>(colorRef);
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

QFont chartFont(const QString& family, int pointSize, int style) {
    const bool arial = family.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0;
    QFont font(arial ? QStringLiteral("Liberation Sans") : family);
    font.setPointSize(pointSize > 0 ? std::min(pointSize, kMaxPointSize) : 6);
    font.setBold((style & 1) != 0);
    font.setItalic((style & 2) != 0);
    font.setUnderline((style & 4) != 0);
    font.setStrikeOut((style & 8) != 0);
    return font;
}

}  // namespace kestrane::chartstate
