/*
 * Saves a document as RTF or PDF by handing platform::replaceFile a callback that writes the
 * content to the device it is given and returns whether that worked. The callbacks capture by
 * reference, so they must run before the save function returns.
 */
#include "printing/document_files.h"

#include "platform/file_replacement.h"
#include "printing/page_painter.h"
#include "printing/rtf_writer.h"

#include <QPdfWriter>

namespace kestrane::printing {

namespace {

constexpr int kPdfResolution = 600;

}  // namespace

Status saveRtf(const Document& document, const QString& path) {
    return platform::replaceFile(path, [&document](QIODevice& file) {
        const QByteArray bytes = toRtf(document);
        // A short write counts as failure too.
        return file.write(bytes) == bytes.size();
    });
}

Status savePdf(const Document& document, const QString& path, const QString& title) {
    return platform::replaceFile(path, [&document, &title](QIODevice& file) {
        QPdfWriter writer(&file);
        writer.setResolution(kPdfResolution);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Kestrane"));
        // The range runs from page 1 to the last, so the whole document is rendered.
        return renderPages(document, writer, 1, static_cast<int>(document.pages.size()));
    });
}

}  // namespace kestrane::printing
