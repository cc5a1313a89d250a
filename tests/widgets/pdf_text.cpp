/*
 * Gets text and a page count out of a PDF with pattern matching instead of a PDF parser. For the
 * text, the streams are cut out and inflated, then sorted into character tables and page contents;
 * the glyph codes of the contents are looked up in the tables merged into one map. That single map
 * is why the text must be in one font: two fonts could give the same code different letters. The
 * page count reads the raw bytes and needs no stream.
 */
#include "pdf_text.h"

#include <QHash>
#include <QRegularExpression>
#include <QtEndian>

namespace kestrane::widgets::testing {

namespace {

QList<QByteArray> streams(const QByteArray& pdf) {
    QList<QByteArray> result;
    static const QRegularExpression stream(QStringLiteral("stream\\r?\\n(.*?)endstream"),
                                           QRegularExpression::DotMatchesEverythingOption);
    // Latin-1 turns each byte into one character and back, so binary data passes through the
    // pattern unchanged.
    const QString latin = QString::fromLatin1(pdf);
    for (auto it = stream.globalMatch(latin); it.hasNext();) {
        const QByteArray raw = it.next().captured(1).toLatin1();
        // Compressed streams are recognised by 0x78, the usual first byte of zlib data; others are
        // kept as they are.
        if (!raw.startsWith('\x78')) {
            result.append(raw);
            continue;
        }
        QByteArray sized(4, '\0');
        // qUncompress() wants the expected size as four big-endian bytes before the zlib data. It
        // is only estimated here: 100 raw bytes give 3024.
        qToBigEndian<quint32>(static_cast<quint32>(raw.size() * 20 + 1024), sized.data());
        result.append(qUncompress(sized + raw));
    }
    return result;
}

uint hex(const QString& text) { return text.toUInt(nullptr, 16); }

// bfrange lines "<a> <b> [<u> ...]" and "<a> <b> <u>", bfchar lines "<a> <u>".
QHash<uint, QChar> toUnicode(const QByteArray& cmap) {
    QHash<uint, QChar> map;
    const QString text = QString::fromLatin1(cmap);
    static const QRegularExpression array(QStringLiteral("<(\\w+)> <(\\w+)> \\[([^\\]]*)\\]"));
    for (auto it = array.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        uint code = hex(m.captured(1));
        static const QRegularExpression item(QStringLiteral("<(\\w+)>"));
        // The list's length decides how far the codes run, not the range's end: <0003> <0005>
        // [<0041> <0042> <0043>] maps 3, 4 and 5 to A, B and C.
        for (auto u = item.globalMatch(m.captured(3)); u.hasNext(); ++code) {
            map[code] = QChar(hex(u.next().captured(1)));
        }
    }
    static const QRegularExpression range(QStringLiteral("^<(\\w+)> <(\\w+)> <(\\w+)>$"),
                                          QRegularExpression::MultilineOption);
    for (auto it = range.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        for (uint code = hex(m.captured(1)); code <= hex(m.captured(2)); ++code) {
            // For <0010> <0012> <0061>, code 0x12 gives 0x61 + 0x12 - 0x10 = 0x63, the letter c.
            map[code] = QChar(hex(m.captured(3)) + code - hex(m.captured(1)));
        }
    }
    return map;
}

}  // namespace

QString pdfText(const QByteArray& pdf) {
    QHash<uint, QChar> map;
    QList<QByteArray> contents;
    for (const QByteArray& stream : streams(pdf)) {
        if (stream.contains("begincmap")) {
            map.insert(toUnicode(stream));
        } else if (stream.contains(" Tj")) {
            contents.append(stream);
        }
    }
    // Decoding waits until all streams are sorted, since a table may stand after the contents that
    // use it.
    QString text;
    static const QRegularExpression glyph(QStringLiteral("<(\\w+)> Tj"));
    for (const QByteArray& content : contents) {
        for (auto it = glyph.globalMatch(QString::fromLatin1(content)); it.hasNext();) {
            const QString codes = it.next().captured(1);
            // Each glyph takes four hex digits: "00240025" is 0x24 then 0x25. A code without an
            // entry becomes '?'.
            for (qsizetype i = 0; i + 4 <= codes.size(); i += 4) {
                const QChar ch = map.value(hex(codes.mid(i, 4)), QChar(u'?'));
                text += ch == u'\t' ? QChar(u' ') : ch;
            }
        }
    }
    // Ligature glyphs ("ﬁ") come back as their letters.
    return text.normalized(QString::NormalizationForm_KC);
}

int pdfPageCount(const QByteArray& pdf) {
    // The word boundary after Page leaves out the /Pages nodes of the page tree.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page\\b(?!s)"));
    int pages = 0;
    for (auto it = page.globalMatch(QString::fromLatin1(pdf)); it.hasNext(); it.next()) {
        ++pages;
    }
    return pages;
}

}  // namespace kestrane::widgets::testing
