#pragma once

#include "printing/document.h"

#include <QSizeF>
#include <QString>
#include <QStringList>

namespace kestrane::printing::testing {

// The text of a PDF file as pdftotext (poppler) reads it, page by page with
// a form feed between pages; `layout` keeps the blanks of the page's layout.
// Empty when the tool fails.
QString pdfText(const QString& path, bool layout = false);

// The number of pages of a PDF file as pdfinfo reads it; 0 when it fails.
int pdfPages(const QString& path);

// The size in points of the first page of a PDF file as pdfinfo reads it;
// empty when it fails.
QSizeF pdfPageSize(const QString& path);

// The text of an RTF file as unrtf reads it, without unrtf's own comment
// lines; unrtf writes a run of blanks as one. Empty when the tool fails.
QString rtfText(const QString& path);

// The texts of a built document that a picture or a drawing of their page
// covers, each as "page N: text"; empty when every text shows.
QStringList textsUnderPictures(const Document& document);

}  // namespace kestrane::printing::testing
