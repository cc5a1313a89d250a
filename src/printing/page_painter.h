#pragma once

#include "printing/document.h"

class QPagedPaintDevice;
class QPainter;

namespace kestrane::printing {

// Draws page `index` (from 0) of `document` with `painter`, whose unit must
// be one twip from the page's top left corner.
void paintPage(QPainter& painter, const Document& document, std::size_t index);

// `drawing` drawn on white into a picture of `twips` at `dpi` dots per inch.
QImage drawnImage(const Drawing& drawing, QSizeF twips, double dpi);

// Gives `device` the document's page size and orientation without margins,
// then draws pages `first` to `last` (from 1, clamped to the document), one
// sheet each. False when the device cannot be painted on.
bool renderPages(const Document& document, QPagedPaintDevice& device, int first, int last);

}  // namespace kestrane::printing
