#include "reports/flat_sort_page.h"
#include "document_readers.h"
#include "printing/document_files.h"
#include "printing/text_layout.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kestrane::reports {
namespace {

const QDateTime kMoment(QDate(2006, 3, 5), QTime(14, 7, 9));

FlatSortPage pageOf(int valueCount, const QString& supl_titre = QString()) {
    return FlatSortPage{QStringLiteral("Circonscription Nord"), QStringLiteral("Catégorie socio-professionnelle"),
                        supl_titre, valueCount, [](QSize size, qreal pixelRatio) {
                            QImage image(size * pixelRatio, QImage::Format_RGB32);
                            image.fill(Qt::darkCyan);
                            return image;
                        }};
}

std::vector<printing::PlacedPicture> pictures(const printing::Document& document) {
    std::vector<printing::PlacedPicture> found;
    for (const printing::PageItem& item : document.pages.at(0).items) {
        if (const auto* picture = std::get_if<printing::PlacedPicture>(&item)) {
            found.push_back(*picture);
        }
    }
    return found;
}

QStringList paragraphs(const printing::Document& document) {
    QStringList texts;
    for (const printing::FlowBlock& block : document.flow) {
        if (const auto* paragraph = std::get_if<printing::FlowParagraph>(&block)) {
            QString text;
            for (const printing::TextRun& run : paragraph->text.runs()) {
                text += run.text;
            }
            texts << text;
        }
    }
    return texts;
}

// The bottom of the page title's line as drawn.
double titleBottom(const printing::Document& document) {
    for (const printing::PageItem& item : document.pages.at(0).items) {
        if (const auto* text = std::get_if<printing::PlacedText>(&item); text && text->font.points == 20) {
            return printing::textBounds(*text, document.fontFamily).bottom();
        }
    }
    return 0;
}

// The more values the criterion has, the lower and smaller the picture;
// it is always 90 % of the landscape page wide, 5 % from its left edge.
TEST(FlatSortPage, ThePicturesPlaceFollowsTheValueCount) {
    struct Case {
        int values;
        double top;
        double height;
    };
    const Case cases[] = {{1, 15, 70}, {3, 15, 70}, {4, 25, 60}, {6, 25, 60}, {7, 27, 45}, {8, 27, 45}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.values);
        printing::Printer printer;
        maj_vsprinter(printer, pageOf(c.values), kMoment);
        const printing::Document& document = printer.document();
        EXPECT_EQ(document.orientation, printing::Orientation::Landscape);
        ASSERT_EQ(document.pages.size(), 1u);
        const auto placed = pictures(document);
        ASSERT_EQ(placed.size(), 1u);
        const QSizeF page = document.pageSize();
        EXPECT_GT(page.width(), page.height());
        EXPECT_DOUBLE_EQ(placed[0].rect.left(), 5 * page.width() / 100);
        EXPECT_DOUBLE_EQ(placed[0].rect.width(), 90 * page.width() / 100);
        // Its bottom is always where the value count puts it; its top too,
        // unless the title reaches below it: the picture then starts under
        // the title's line.
        EXPECT_DOUBLE_EQ(placed[0].rect.bottom(), (c.top + c.height) * page.height() / 100);
        const double top = std::max(c.top * page.height() / 100, titleBottom(document));
        EXPECT_DOUBLE_EQ(placed[0].rect.top(), top);
        EXPECT_EQ(c.values<4, top> c.top * page.height() / 100);
        EXPECT_FALSE(placed[0].image.isNull());
    }
}

TEST(FlatSortPage, ASupplementaryTitleOfBlanksPrintsNothingMore) {
    const std::pair<QString, QStringList> cases[] = {
        {QString(), {QString(), QStringLiteral("Catégorie socio-professionnelle")}},
        {QStringLiteral("     "), {QString(), QStringLiteral("Catégorie socio-professionnelle")}},
        {QStringLiteral("  Ecoles de Nord  "),
         {QString(), QStringLiteral("Catégorie socio-professionnelle"), QStringLiteral("Ecoles de Nord")}},
    };
    for (const auto& [supplement, expected] : cases) {
        SCOPED_TRACE(supplement.toStdString());
        printing::Printer printer;
        maj_vsprinter(printer, pageOf(3, supplement), kMoment);
        EXPECT_EQ(paragraphs(printer.document()), expected);
    }
}

// The page as printed: the campaign in the header, the date and time at the
// left of the footer and the page number in its centre.
TEST(FlatSortPage, ThePdfCarriesTheHeaderTitlesAndDatedFooter) {
    QTemporaryDir folder;
    printing::Printer printer;
    maj_vsprinter(printer, pageOf(8, QStringLiteral(" Année 2006 ")), kMoment);
    const QString pdf = folder.filePath(QStringLiteral("TriAPlat.pdf"));
    ASSERT_TRUE(printing::savePdf(printer.document(), pdf, QStringLiteral("TriAPlat")).ok());
    EXPECT_EQ(printing::testing::pdfPages(pdf), 1);
    const QString text = printing::testing::pdfText(pdf, true);
    for (const QString& expected :
         {QStringLiteral("Circonscription Nord"), QStringLiteral("Catégorie socio-professionnelle"),
          QStringLiteral("Année 2006"), QStringLiteral("Rapport du : 05-03-2006 à 14:07:09"), QStringLiteral("-1-")}) {
        EXPECT_TRUE(text.simplified().contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    }
    // The text reader shows a run of blanks as one: the footer keeps its three.
    QString footer;
    for (const printing::TextRun& run : printer.document().footer.left.runs()) {
        footer += run.text;
    }
    EXPECT_EQ(footer, QStringLiteral("Rapport du : 05-03-2006   à 14:07:09"));
}

// Whatever the place the value count gives the graph, the page title and
// the supplementary title stay in sight above it.
TEST(FlatSortPage, TheGraphIsNeverDrawnOverTheTitles) {
    for (const int valueCount : {2, 3, 5, 8, 12}) {
        printing::Printer printer;
        maj_vsprinter(printer, pageOf(valueCount, QStringLiteral("Écoles de la circonscription")), kMoment);
        const printing::Document& document = printer.document();
        EXPECT_EQ(printing::testing::textsUnderPictures(document), QStringList()) << valueCount;
        const auto placed = pictures(document);
        ASSERT_EQ(placed.size(), 1U) << valueCount;
        const PicturePlace place = flatSortPicturePlace(valueCount);
        EXPECT_DOUBLE_EQ(placed[0].rect.bottom(), (place.top + place.height) * printer.PageHeight() / 100)
            << valueCount;
    }
}

}  // namespace
}  // namespace kestrane::reports
