/*
 * Lays out a one-page landscape report of a graph by a sequence of printer calls. Orientation,
 * header and footer are set before the document is started; the titles and the picture follow, and
 * then the document is ended. The picture's place is a share of the page that depends on the
 * number of values, and the graph is requested at the pixel size of that place.
 */
#include "reports/flat_sort_page.h"

#include "platform/common_helpers.h"
#include "printing/page_helpers.h"

namespace kestrane::reports {

namespace {

using printing::RichText;

constexpr double kPictureLeft = 5;
constexpr double kPictureWidth = 90;
constexpr double kTitlePoints = 20;
constexpr double kOpeningPoints = 10;

// The graph is drawn as at its printed size on a screen of 96 dots per inch,
// so that its texts keep their proportions, and three times as fine for the paper.
constexpr double kGraphPixelsPerTwip = 96.0 / printing::kTwipsPerInch;
constexpr qreal kGraphPixelRatio = 3;

}  // namespace

// Three steps: up to 3 values, 4 to 6, and 7 or more. The first two places end at 85 percent of
// the page height, the last at 72.
PicturePlace flatSortPicturePlace(int valueCount) {
    if (valueCount < 4) {
        return {15, 70};
    }
    if (valueCount <= 6) {
        return {25, 60};
    }
    return {27, 45};
}

printing::PageBand flatSortFooter(const QDateTime& now) {
    // In Qt's format codes "MM" is the month and "mm" the minute.
    const QString stamp = QStringLiteral("Rapport du : ") + now.toString(QStringLiteral("dd-MM-yyyy")) +
                          QStringLiteral("   à ") + now.toString(QStringLiteral("hh:mm:ss"));
    return printing::PageBand{RichText(stamp),
                              RichText(QStringLiteral("-")) + RichText::pageNumber() + RichText(QStringLiteral("-")),
                              kOpeningPoints};
}

void maj_vsprinter(printing::Printer& printer, const FlatSortPage& page, const QDateTime& now) {
    printer.setOrientation(printing::Orientation::Landscape);
    printer.setHeader(printing::PageBand{RichText(page.header), RichText(), kOpeningPoints});
    printer.setFooter(flatSortFooter(now));
    printer.Action(printing::DocumentAction::StartDoc);
    printer.setFontSize(kOpeningPoints);
    // An empty paragraph at the small size leaves a gap above the title.
    printer.Paragraph(QString());
    printer.setFontSize(kTitlePoints);
    printer.Paragraph(page.titre);
    const QString supplement = platform::sup_blancs(page.supl_titre);
    if (!supplement.isEmpty()) {
        printer.Paragraph(supplement);
    }
    const PicturePlace place = flatSortPicturePlace(page.valueCount);
    QImage picture;
    // Calling an empty std::function would throw, so the picture then stays null. Otherwise a page
    // 15000 twips wide gives 13500 twips for 90 percent, which is 900 pixels at 96 per inch.
    if (page.picture) {
        const QSize size(qRound(kPictureWidth * printer.PageWidth() / 100 * kGraphPixelsPerTwip),
                         qRound(place.height * printer.PageHeight() / 100 * kGraphPixelsPerTwip));
        picture = page.picture(size, kGraphPixelRatio);
    }
    printing::ajoute_image_simple(printer, kPictureLeft, place.top, kPictureWidth, place.height, picture);
    printer.Action(printing::DocumentAction::EndDoc);
}

}  // namespace kestrane::reports
