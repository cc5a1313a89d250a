/*
 * Writes a document as RTF from its flow, not from its placed pages, so the reading program breaks
 * lines and pages itself. build appends to one buffer in a fixed order: the opening with fonts and
 * paper, the header and footer, then each flow block through the matching call operator, and the
 * closing brace. Printed text and the font name go through rtfEscaped, which keeps them from being
 * read as control words.
 */
#include "printing/rtf_writer.h"

#include "platform/windows1252.h"

#include <QBuffer>

#include <cmath>

namespace kestrane::printing {

namespace {

constexpr int kCellGap = 40;
constexpr int kHexBytesPerLine = 64;

// RTF control words take whole numbers, so fractions of a twip are rounded.
QByteArray number(double twips) { return QByteArray::number(static_cast<qint64>(std::lround(twips))); }

QByteArray halfPoints(double points) { return QByteArray::number(static_cast<qint64>(std::lround(points * 2))); }

// \plain first clears bold and italic left by earlier text, so the words here only need to switch
// them on. 12 points bold give "\plain\f0\fs24\b ", whose last space ends the control word and is
// not printed.
QByteArray fontWords(const TextFont& font) {
    QByteArray words = "\\plain\\f0\\fs" + halfPoints(font.points);
    if (font.bold) {
        words += "\\b";
    }
    if (font.emphasis) {
        words += "\\i";
    }
    return words + ' ';
}

// The braces confine a run's size and weight to it: "A" in bold 10.5 points becomes {\fs21\b A}. A
// page number is written as a field that the reading program fills in on each page.
QByteArray runs(const RichText& text) {
    QByteArray out;
    for (const TextRun& run : text.runs()) {
        if (run.pageNumber) {
            out += "\\chpgn ";
        } else if (run.points || run.bold) {
            out += '{';
            if (run.points) {
                out += "\\fs" + halfPoints(*run.points);
            }
            if (run.bold) {
                out += "\\b";
            }
            out += ' ' + rtfEscaped(run.text) + '}';
        } else {
            out += rtfEscaped(run.text);
        }
    }
    return out;
}

QByteArray alignmentWord(Alignment alignment) {
    switch (alignment) {
    case Alignment::Right:
        return "\\qr";
    case Alignment::Center:
        return "\\qc";
    case Alignment::Left:
        break;
    }
    return "\\ql";
}

class RtfBuilder {
public:
    explicit RtfBuilder(const Document& document) : document_(document) {}

    // The last brace closes the group that prologue opens. out_ is not emptied, so one builder
    // serves for one build.
    QByteArray build() {
        prologue();
        band("\\header", document_.header);
        band("\\footer", document_.footer);
        for (const FlowBlock& block : document_.flow) {
            std::visit(*this, block);
        }
        out_ += "}\n";
        return out_;
    }

    void operator()(const FlowParagraph& paragraph) {
        // Indents count from the page margin, not the page edge: a left of 2000 with a margin of
        // 1440 gives \li560.
        out_ += "\\pard" + fontWords(paragraph.font) + alignmentWord(paragraph.alignment) + "\\li" +
                number(paragraph.left - document_.margins.left()) + ' ' + runs(paragraph.text) + "\\par\n";
    }

    void operator()(const FlowTable& table) {
        for (std::size_t row = 0; row < table.cells.size(); ++row) {
            tableRow(table, row);
        }
        // Ends the table's paragraph settings, so that what follows is not taken for another cell.
        out_ += "\\pard\n";
    }

    void operator()(const FlowPicture& picture) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // Nothing has been written yet, so a null image or a failed save leaves no open group
        // behind.
        if (!picture.image.save(&buffer, "PNG")) {
            return;
        }
        // The position counts from the page's corner, so no margin is taken off here. The minus
        // after \absh makes the height exact instead of a minimum. \picw and \pich are pixels, the
        // goal sizes twips.
        out_ += "\\pard\\plain\\pvpg\\phpg\\posx" + number(picture.rect.left()) + "\\posy" +
                number(picture.rect.top()) + "\\absw" + number(picture.rect.width()) + "\\absh-" +
                number(picture.rect.height()) + "{\\pict\\pngblip\\picw" + QByteArray::number(picture.image.width()) +
                "\\pich" + QByteArray::number(picture.image.height()) + "\\picwgoal" + number(picture.rect.width()) +
                "\\pichgoal" + number(picture.rect.height()) + '\n';
        const QByteArray hex = png.toHex();
        // Two digits stand for a byte, so each line holds 128 digits; the last may be shorter.
        for (qsizetype at = 0; at < hex.size(); at += 2 * kHexBytesPerLine) {
            out_ += hex.mid(at, 2 * kHexBytesPerLine) + '\n';
        }
        out_ += "}\\par\n";
    }

    void operator()(const FlowPageBreak&) { out_ += "\\page\n"; }

private:
    void prologue() {
        const QSizeF page = document_.pageSize();
        out_ += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl{\\f0\\fswiss\\fcharset0 " +
                rtfEscaped(document_.fontFamily) + ";}}\n";
        out_ += "\\paperw" + number(page.width()) + "\\paperh" + number(page.height()) + "\\margl" +
                number(document_.margins.left()) + "\\margr" + number(document_.margins.right()) + "\\margt" +
                number(document_.margins.top()) + "\\margb" + number(document_.margins.bottom());
        if (document_.orientation == Orientation::Landscape) {
            out_ += "\\landscape";
        }
        out_ += "\n\\sectd";
        if (document_.orientation == Orientation::Landscape) {
            out_ += "\\lndscpsxn";
        }
        out_ += '\n';
    }

    void band(const QByteArray& destination, const PageBand& band) {
        if (band.isEmpty()) {
            return;
        }
        const double room = document_.pageSize().width() - document_.margins.left() - document_.margins.right();
        // One paragraph holds both texts: with 9000 between the margins the centred tab stop is at
        // 4500. The tab is written even when the left text is empty, or the centre text would
        // start at the margin.
        out_ += '{' + destination + "\\pard" + fontWords(TextFont{band.points, false, false}) + "\\tqc\\tx" +
                number(room / 2) + ' ' + runs(band.left) + "\\tab " + runs(band.centre) + "\\par}\n";
    }

    // \cellx takes right edges, not widths: columns of 1000, 2000 and 1500 with spans {2, 0, 1}
    // give 3000 and 4500. The texts are gathered apart because all cell definitions of a row must
    // come before its contents.
    void tableRow(const FlowTable& table, std::size_t row) {
        out_ += "\\trowd\\trgaph" + QByteArray::number(kCellGap) + "\\trleft" +
                number(table.left - document_.margins.left());
        double right = table.left - document_.margins.left();
        QByteArray cells;
        for (std::size_t column = 0; column < table.columns.size(); ++column) {
            const int span = table.spans[row][column];
            for (int covered = 0; covered < span; ++covered) {
                right += table.columns[column + static_cast<std::size_t>(covered)].width;
            }
            // A covered cell gets neither a definition nor a \cell, so the two stay equal in
            // number.
            if (span == 0) {
                continue;
            }
            if (table.bordered) {
                out_ +=
                    "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10"
                    "\\clbrdrr\\brdrs\\brdrw10";
            }
            out_ += "\\clvertalc\\cellx" + number(right);
            // As in layoutRow, any code but the centre one sets the lines to the left.
            const QByteArray align = table.columns[column].alignment == kColumnCentre ? "\\qc" : "\\ql";
            cells +=
                "\\pard\\intbl" + fontWords(table.font) + align + ' ' + runs(table.cells[row][column]) + "\\cell\n";
        }
        out_ += '\n' + cells + "\\row\n";
    }

    const Document& document_;
    QByteArray out_;
};

}  // namespace

// Returns plain ASCII. Tabs and line ends become control words, with \r\n counting as one line
// end, and other control characters are dropped.
QByteArray rtfEscaped(QStringView text) {
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t ch = text[i].unicode();
        if (ch == u'\\' || ch == u'{' || ch == u'}') {
            out += '\\';
            out += static_cast<char>(ch);
        } else if (ch == u'\r' || ch == u'\n') {
            if (ch == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
                ++i;
            }
            out += "\\line ";
        } else if (ch == u'\t') {
            out += "\\tab ";
        } else if (ch < 0x20 || ch == 0x7F) {
            continue;
        } else if (ch < 0x80) {
            out += static_cast<char>(ch);
        } else if (const QByteArray byte = platform::toWindows1252(text.mid(i, 1)); byte != "?") {
            out += "\\'" + byte.toHex();
        } else {
            out += "\\u" + QByteArray::number(static_cast<qint16>(ch)) + '?';
        }
    }
    return out;
}

QByteArray toRtf(const Document& document) { return RtfBuilder(document).build(); }

}  // namespace kestrane::printing
