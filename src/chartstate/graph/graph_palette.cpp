/*
 * Looks up one of 16 fixed colours by number, wrapping numbers outside the table.
 */
#include "chartstate/graph/graph_palette.h"

#include <array>

namespace kestrane::graph {

QColor paletteColour(int number) {
    static constexpr std::array<QRgb, 16> kColours = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080,
                                                      0x808000, 0xC0C0C0, 0x808080, 0x0000FF, 0x00FF00, 0x00FFFF,
                                                      0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
    // -1 gives entry 15. fromRgb ignores alpha, so the colours are opaque.
    return QColor::fromRgb(kColours[static_cast<std::size_t>(((number % 16) + 16) % 16)]);
}

}  // namespace kestrane::graph
