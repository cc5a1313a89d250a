#pragma once

#include "printing/document.h"

#include <QFont>

#include <vector>

namespace kestrane::printing {

// The font of `font` in `family`, sized in twips (one pixel of it is one
// twip), without hinting so that its measures scale with the page.
QFont twipsFont(const QString& family, const TextFont& font);

// A piece of a line in one font, `x` twips from the line's start.
struct LaidFragment {
    double x = 0;
    TextFont font;
    QString text;
};

struct LaidLine {
    std::vector<LaidFragment> fragments;
    double width = 0;  // up to the end of its last word: trailing blanks do not count
    double ascent = 0;
    double height = 0;  // baseline to baseline
};

// Breaks `text` into lines no wider than `width` twips: at its line breaks,
// then between words; a word wider than a line is broken between letters.
// Blanks at the start of the text or after a line break are kept, those
// where a line was broken are dropped. Runs without a size take `base`, and
// `base`'s weight unless they are bold. An empty text gives one empty line.
std::vector<LaidLine> layoutText(const RichText& text, const TextFont& base, const QString& family, double width);

// Puts the text of `line` on `page`, the line's top left at (left, top).
void placeLine(Page& page, const LaidLine& line, double left, double top);

// The rectangle a placed text covers: from its font's ascent above the
// baseline to its descent below, as wide as its characters.
QRectF textBounds(const PlacedText& text, const QString& family);

// The height of a list of lines.
double linesHeight(const std::vector<LaidLine>& lines);

}  // namespace kestrane::printing
