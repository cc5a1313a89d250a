#pragma once

#include "platform/status.h"
#include "printing/document.h"

#include <QString>

namespace kestrane::printing {

// Writes the document as RTF to `path`. An older file, or a symbolic link
// bearing the name, is replaced only once the new file is complete on the
// disk; on failure it is left as it was and the Status says, in French, which
// file, why and what to check (platform::FileReplacement).
[[nodiscard]] Status saveRtf(const Document& document, const QString& path);

// Writes the document as a PDF file to `path`, with `title` as its title,
// on the same terms.
[[nodiscard]] Status savePdf(const Document& document, const QString& path, const QString& title);

}  // namespace kestrane::printing
