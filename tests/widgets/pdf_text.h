#pragma once

#include <QByteArray>
#include <QString>

namespace kestrane::widgets::testing {

// The text drawn in a PDF written by Qt's printer in one font: the glyph codes
// of its page content streams mapped through the font's ToUnicode table. Tabs
// the table gives for the blank glyph come back as blanks, ligatures as
// their letters.
QString pdfText(const QByteArray& pdf);

// The number of pages of the PDF.
int pdfPageCount(const QByteArray& pdf);

}  // namespace kestrane::widgets::testing
