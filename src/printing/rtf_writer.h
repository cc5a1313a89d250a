#pragma once

#include "printing/document.h"

#include <QByteArray>

namespace kestrane::printing {

// The document as an RTF file: page set-up, header and footer, paragraphs
// and tables in their order, pictures as PNG in frames at their place on the
// page. Every text is escaped, so that no text can add RTF of its own.
QByteArray toRtf(const Document& document);

// `text` as RTF text: "\", "{" and "}" escaped, line breaks and tabs as
// their control words, characters of Windows-1252 above 127 as \'hh, others
// as \uN with "?" for readers without Unicode; other control characters are dropped.
QByteArray rtfEscaped(QStringView text);

}  // namespace kestrane::printing
