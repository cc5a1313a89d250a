#pragma once

#include "printing/printer.h"

#include <QDateTime>
#include <QImage>
#include <QString>

#include <functional>

namespace kestrane::reports {

// What the flat-sort print page shows.
struct FlatSortPage {
    QString header;      // the selected campaign's label, as the status bar shows it
    QString titre;       // the chart title of the criterion
    QString supl_titre;  // the supplementary title, as the user typed it
    int valueCount = 0;  // the criterion's number of values: it chooses the picture's place
    // The graph drawn as it would be at `size` on screen, `pixelRatio` times as fine.
    std::function<QImage(QSize size, qreal pixelRatio)> picture;
};

// The picture's top and height, in percent of the page height, for a
// criterion of `valueCount` values: the more values, the lower and smaller.
struct PicturePlace {
    double top = 0;
    double height = 0;
};
PicturePlace flatSortPicturePlace(int valueCount);

// The footer "Rapport du : dd-mm-yyyy   à hh:mm:ss" at the left, dated
// `now`, and the page number between hyphens in the centre.
printing::PageBand flatSortFooter(const QDateTime& now);

// Lays out the flat sort as one landscape page in `printer`, which holds no
// document yet: the header, the footer dated `now`, the title at 20 points,
// the supplementary title trimmed when it holds more than blanks, and the
// graph's picture 90 % of the page wide, 5 % from its left edge, placed by
// flatSortPicturePlace. A picture that cannot be drawn leaves its place empty.
void maj_vsprinter(printing::Printer& printer, const FlatSortPage& page, const QDateTime& now);

}  // namespace kestrane::reports
