/*
 * Reads finished output back for the tests. The PDF and RTF readers hand a file to a command-line
 * tool through run(), which turns a failed call into empty output, and then pick the wanted value
 * out of the tool's text. textsUnderPictures() starts no process: it compares rectangles within a
 * built Document.
 */
#include "document_readers.h"

#include "platform/windows1252.h"
#include "printing/text_layout.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

namespace kestrane::printing::testing {

namespace {

// Runs in the folder of the file read: unrtf writes the pictures it finds there.
QByteArray run(const QString& program, const QStringList& arguments, const QString& file) {
    // The tool starts in the file's own folder, so a relative path in the arguments would be
    // looked up from there; pass absolute paths.
    QProcess process;
    process.setWorkingDirectory(QFileInfo(file).absolutePath());
    process.start(program, arguments);
    // waitForFinished() is also false when the tool cannot start, so a missing tool, a run over 60
    // seconds, a crash and a non-zero exit code look alike to callers: empty bytes.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        return QByteArray();
    }
    return process.readAllStandardOutput();
}

}  // namespace

QString pdfText(const QString& path, bool layout) {
    QStringList arguments = {QStringLiteral("-enc"), QStringLiteral("UTF-8")};
    if (layout) {
        arguments << QStringLiteral("-layout");
    }
    return QString::fromUtf8(run(QStringLiteral("/usr/bin/pdftotext"), arguments << path << QStringLiteral("-"), path));
}

int pdfPages(const QString& path) {
    static const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)$"), QRegularExpression::MultilineOption);
    // Without a match captured(1) is a null string, which toInt() turns into 0.
    return pages.match(QString::fromUtf8(run(QStringLiteral("/usr/bin/pdfinfo"), {path}, path))).captured(1).toInt();
}

QSizeF pdfPageSize(const QString& path) {
    static const QRegularExpression size(QStringLiteral("^Page size:\\s+([\\d.]+) x ([\\d.]+) pts"),
                                         QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match =
        size.match(QString::fromUtf8(run(QStringLiteral("/usr/bin/pdfinfo"), {path}, path)));
    // A default QSizeF has both sides at -1, so a strict comparison of width and height fails in
    // either direction.
    return match.hasMatch() ? QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble()) : QSizeF();
}

QString rtfText(const QString& path) {
    // unrtf writes the document's code page, Windows-1252 here.
    const QString output =
        platform::fromWindows1252(run(QStringLiteral("/usr/bin/unrtf"), {QStringLiteral("--text"), path}, path));
    QStringList lines;
    for (const QString& line : output.split(u'\n')) {
        if (!line.startsWith(QStringLiteral("###"))) {
            lines << line;
        }
    }
    return lines.join(u'\n');
}

QStringList textsUnderPictures(const Document& document) {
    QStringList covered;
    for (std::size_t index = 0; index < document.pages.size(); ++index) {
        const Page& page = document.pages[index];
        // The pictures are gathered before a text is tested, so one that comes after the text in
        // the item list counts as well.
        std::vector<QRectF> pictures;
        for (const PageItem& item : page.items) {
            if (const auto* picture = std::get_if<PlacedPicture>(&item)) {
                pictures.push_back(picture->rect);
            } else if (const auto* drawing = std::get_if<PlacedDrawing>(&item)) {
                pictures.push_back(drawing->rect);
            }
        }
        for (const PageItem& item : page.items) {
            const auto* text = std::get_if<PlacedText>(&item);
            if (text == nullptr) {
                continue;
            }
            const QRectF bounds = textBounds(*text, document.fontFamily);
            for (const QRectF& picture : pictures) {
                // Rectangles that merely share an edge do not intersect. A text crossed by two
                // pictures is listed twice.
                if (picture.intersects(bounds)) {
                    covered << QStringLiteral("page %1: %2").arg(index + 1).arg(text->text);
                }
            }
        }
    }
    return covered;
}

}  // namespace kestrane::printing::testing
