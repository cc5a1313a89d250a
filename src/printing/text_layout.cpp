/*
 * Breaks styled text into lines measured in twips and puts those lines on a page. The runs are cut
 * into tokens, each either blanks or a word in one font, and a line breaker takes the tokens in
 * order and collects finished lines. All measuring goes through twipsFont, where one pixel stands
 * for one twip, so widths and heights serve as page distances without conversion. Placing a line
 * adds the page position to the offsets kept in its fragments.
 */
#include "printing/text_layout.h"

#include <QFontMetricsF>

#include <algorithm>
#include <map>

namespace kestrane::printing {

namespace {

// lineSpacing includes the font's leading, so lineSpacing minus ascent is the room a line needs
// below its baseline.
struct Metrics {
    double ascent;
    double lineSpacing;
    QFontMetricsF measure;
};

// Measures of the fonts of one layout, made once each.
class MetricsCache {
public:
    explicit MetricsCache(QString family) : family_(std::move(family)) {}

    // The key holds the three fields that twipsFont reads. The returned reference stays valid when
    // further fonts are added, as a std::map does not move its entries.
    const Metrics& of(const TextFont& font) {
        const auto key = std::make_tuple(font.points, font.bold, font.emphasis);
        auto it = cache_.find(key);
        if (it == cache_.end()) {
            const QFontMetricsF measure(twipsFont(family_, font));
            it = cache_.emplace(key, Metrics{measure.ascent(), measure.lineSpacing(), measure}).first;
        }
        return it->second;
    }

private:
    QString family_;
    std::map<std::tuple<double, bool, bool>, Metrics> cache_;
};

struct Token {
    TextFont font;
    QString text;
    bool blank = false;
    bool breakBefore = false;  // a line break of the text stands before it
};

TextFont runFont(const TextRun& run, const TextFont& base) {
    TextFont font = base;
    if (run.points) {
        font.points = *run.points;
    }
    font.bold = base.bold || run.bold;
    return font;
}

// Cuts a piece where blanks and other characters meet: "a  b" gives "a", "  " and "b". Only the
// first token carries the break, or each word would start a line of its own.
void appendWords(std::vector<Token>& tokens, const TextFont& font, const QString& piece, bool breakBefore) {
    qsizetype start = 0;
    while (start < piece.size()) {
        const bool blank = piece.at(start) == u' ';
        qsizetype end = start;
        while (end < piece.size() && (piece.at(end) == u' ') == blank) {
            ++end;
        }
        tokens.push_back(Token{font, piece.mid(start, end - start), blank, breakBefore && start == 0});
        start = end;
    }
    // An empty piece still needs a token to carry its break: "a\n\nb" gives three lines, the
    // middle one empty.
    if (piece.isEmpty() && breakBefore) {
        tokens.push_back(Token{font, QString(), true, true});
    }
}

std::vector<Token> tokenize(const RichText& text, const TextFont& base) {
    std::vector<Token> tokens;
    for (const TextRun& run : text.runs()) {
        QString plain = run.text;
        // "\r\n" has to go first, or its two characters would count as two breaks.
        plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n').replace(u'\t', u' ');
        const QStringList pieces = plain.split(u'\n');
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            // The first piece of a run continues the line of the run before it; the later ones
            // follow a line break.
            appendWords(tokens, runFont(run, base), pieces.at(i), i > 0);
        }
    }
    return tokens;
}

// Fills one line at a time: add takes the tokens in text order, then done is called once, as it
// moves the lines out. penX_ is where the next piece goes, contentEnd_ the end of the last word.
class LineBreaker {
public:
    LineBreaker(MetricsCache& metrics, const TextFont& base, double width)
        : metrics_(metrics), base_(base), width_(width) {}

    void add(const Token& token) {
        if (token.breakBefore) {
            finish(false);
        }
        if (token.text.isEmpty()) {
            return;
        }
        if (token.blank) {
            // wrapped_ tells a line begun here from one begun by the text. Blanks are not tested
            // against the width, as they do not count in the line's width.
            if (hasWord_ || !wrapped_) {
                append(token.font, token.text, false);
            }
            return;
        }
        const QFontMetricsF& measure = metrics_.of(token.font).measure;
        QString word = token.text;
        // At width 1000 with the pen at 800, a word 300 wide moves to the next line. Without a
        // word the line is not ended, or an overlong word would leave an empty line before it.
        if (hasWord_ && penX_ + measure.horizontalAdvance(word) > width_) {
            finish(true);
        }
        // Takes at least one character per round, so the loop ends even when a letter is wider
        // than the line. With letters 300 wide and width 1000, a word of seven is cut into 3, 3
        // and 1.
        while (word.size() > 1 && penX_ + measure.horizontalAdvance(word) > width_) {
            qsizetype fit = 1;
            while (fit < word.size() && penX_ + measure.horizontalAdvance(word.left(fit + 1)) <= width_) {
                ++fit;
            }
            append(token.font, word.left(fit), true);
            word.remove(0, fit);
            finish(true);
        }
        append(token.font, word, true);
    }

    std::vector<LaidLine> done() {
        finish(false);
        return std::move(lines_);
    }

private:
    void append(const TextFont& font, const QString& text, bool isWord) {
        const Metrics& m = metrics_.of(font);
        if (!line_.fragments.empty() && line_.fragments.back().font == font) {
            line_.fragments.back().text += text;
        } else {
            line_.fragments.push_back(LaidFragment{penX_, font, text});
        }
        penX_ += m.measure.horizontalAdvance(text);
        line_.ascent = std::max(line_.ascent, m.ascent);
        // Ascent and descent are maximised apart because all fonts of a line share one baseline.
        // Ascents of 200 and 300 with spacings of 250 and 340 give 300 + 50 = 350, more than
        // either spacing.
        descent_ = std::max(descent_, m.lineSpacing - m.ascent);
        if (isWord) {
            hasWord_ = true;
            contentEnd_ = penX_;
        }
    }

    // Ends the line; `wrapped` tells that the next one continues the same line of the text.
    void finish(bool wrapped) {
        // An empty line has no font of its own and takes the base font's height instead of
        // collapsing to zero.
        if (line_.fragments.empty()) {
            const Metrics& m = metrics_.of(base_);
            line_.ascent = m.ascent;
            descent_ = m.lineSpacing - m.ascent;
        }
        line_.width = contentEnd_;
        line_.height = line_.ascent + descent_;
        lines_.push_back(std::move(line_));
        // Moving a LaidLine leaves its numbers as they were; without a fresh one the next line
        // would inherit the old ascent.
        line_ = LaidLine();
        penX_ = 0;
        contentEnd_ = 0;
        descent_ = 0;
        hasWord_ = false;
        wrapped_ = wrapped;
    }

    MetricsCache& metrics_;
    TextFont base_;
    double width_;
    std::vector<LaidLine> lines_;
    LaidLine line_;
    double penX_ = 0;
    double contentEnd_ = 0;
    double descent_ = 0;
    bool hasWord_ = false;
    bool wrapped_ = false;
};

}  // namespace

QFont twipsFont(const QString& family, const TextFont& font) {
    QFont result(family);
    // Pixel sizes are whole numbers above zero, so the size is rounded to a full twip: 10.5 points
    // become 210.
    result.setPixelSize(std::max(1, qRound(font.points * kTwipsPerPoint)));
    result.setBold(font.bold);
    result.setItalic(font.emphasis);
    // Kerning could make a joined text differ in width from the sum of its pieces, which is how
    // append moves the pen.
    result.setKerning(false);
    result.setHintingPreference(QFont::PreferNoHinting);
    return result;
}

std::vector<LaidLine> layoutText(const RichText& text, const TextFont& base, const QString& family, double width) {
    MetricsCache metrics(family);
    // A width of zero or less means no limit: only the text's own breaks end a line.
    LineBreaker breaker(metrics, base, width > 0 ? width : 1e12);
    for (const Token& token : tokenize(text, base)) {
        breaker.add(token);
    }
    return breaker.done();
}

void placeLine(Page& page, const LaidLine& line, double left, double top) {
    for (const LaidFragment& fragment : line.fragments) {
        if (!fragment.text.isEmpty()) {
            page.items.emplace_back(
                PlacedText{QPointF(left + fragment.x, top + line.ascent), fragment.font, fragment.text});
        }
    }
}

QRectF textBounds(const PlacedText& text, const QString& family) {
    const QFontMetricsF metrics(twipsFont(family, text.font));
    return QRectF(text.baseline.x(), text.baseline.y() - metrics.ascent(), metrics.horizontalAdvance(text.text),
                  metrics.ascent() + metrics.descent());
}

double linesHeight(const std::vector<LaidLine>& lines) {
    double height = 0;
    for (const LaidLine& line : lines) {
        height += line.height;
    }
    return height;
}

}  // namespace kestrane::printing
