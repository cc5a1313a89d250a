/*
 * Checks line breaking by layoutText() and the placing of items by Printer. A typical test starts
 * a document, prints into it, then inspects the items placed on its pages, which can be read
 * before EndDoc. The texts() and pageText() helpers reduce a page to its texts in the order they
 * were placed. Expected positions are in twips, and several tests compare against the cursor,
 * which paragraphs and tables move down and place_curseur() may move back up.
 */
#include "printing/printer.h"
#include "printing/page_helpers.h"
#include "printing/text_layout.h"

#include <gtest/gtest.h>

namespace kestrane::printing {
namespace {

std::vector<PlacedText> texts(const Page& page) {
    std::vector<PlacedText> result;
    for (const PageItem& item : page.items) {
        if (const auto* text = std::get_if<PlacedText>(&item)) {
            result.push_back(*text);
        }
    }
    return result;
}

// Ends each text with a bar, so that the checks see where one text stops and the next begins: a
// footer reads "gauche|-1-|".
QString pageText(const Page& page) {
    QString result;
    for (const PlacedText& text : texts(page)) {
        result += text.text + u'|';
    }
    return result;
}

TEST(TextLayout, BreaksLinesAsTyped) {
    const QString family = QStringLiteral("Liberation Sans");
    const TextFont font;
    struct Case {
        const char* name;
        QString text;
        double width;
        QStringList lines;
    };
    // A \r\n pair counts as one break, while \n\n leaves an empty line between. In the wrapping
    // case the blank at the break stays in the text of the upper line, and the lower line starts
    // directly with its word.
    const Case cases[] = {
        {"empty text is one empty line", QString(), 5000, {QString()}},
        {"leading blanks are kept", QStringLiteral("   retrait"), 5000, {QStringLiteral("   retrait")}},
        {"line breaks of every kind",
         QStringLiteral("un\r\ndeux\rtrois\n\nquatre"),
         5000,
         {QStringLiteral("un"), QStringLiteral("deux"), QStringLiteral("trois"), QString(), QStringLiteral("quatre")}},
        {"blanks at a wrap are dropped",
         QStringLiteral("mot mot mot"),
         1000,
         {QStringLiteral("mot mot "), QStringLiteral("mot")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList lines;
        for (const LaidLine& line : layoutText(c.text, font, family, c.width)) {
            QString text;
            for (const LaidFragment& fragment : line.fragments) {
                text += fragment.text;
            }
            EXPECT_LE(line.width, c.width);
            lines << text;
        }
        EXPECT_EQ(lines, c.lines);
    }
}

// A word without a blank to break at is split between letters. Joining the pieces must give the
// word back, which shows that no letter is lost and no hyphen added.
TEST(TextLayout, CutsAWordWiderThanTheLine) {
    const QString word = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
    QString joined;
    const auto lines = layoutText(word, TextFont(), QStringLiteral("Liberation Sans"), 1500);
    ASSERT_GE(lines.size(), 2U);
    for (const LaidLine& line : lines) {
        EXPECT_LE(line.width, 1500);
        ASSERT_EQ(line.fragments.size(), 1U);
        joined += line.fragments[0].text;
    }
    EXPECT_EQ(joined, word);
}

TEST(Printer, ParagraphsFlowDownAndOntoNewPages) {
    Printer printer;
    printer.Action(DocumentAction::StartDoc);
    printer.Paragraph(QStringLiteral("premier"));
    const double line = printer.CurrentY() - printer.MarginTop();
    EXPECT_GT(line, 200);
    EXPECT_LT(line, 300);
    printer.Paragraph(QString());
    // An empty paragraph takes exactly the height of a line of text.
    EXPECT_DOUBLE_EQ(printer.CurrentY() - printer.MarginTop(), 2 * line);
    // With the two paragraphs above this makes 82 lines of 200 to 300 twips, 16400 to 24600 in
    // total: more than the 13958 twips between the margins of one page, less than two pages hold.
    for (int i = 0; i < 80; ++i) {
        printer.Paragraph(QStringLiteral("ligne %1").arg(i));
    }
    // The footer is set after the first page has been filled, yet both pages must carry it, with
    // their own number.
    printer.setFooter(PageBand{QStringLiteral("gauche"),
                               RichText(QStringLiteral("-")) + RichText::pageNumber() + RichText(QStringLiteral("-")),
                               10});
    printer.Action(DocumentAction::EndDoc);
    const Document& document = printer.document();
    ASSERT_EQ(document.pages.size(), 2U);
    for (const Page& page : document.pages) {
        for (const PlacedText& text : texts(page)) {
            EXPECT_LE(text.baseline.y(), printer.PageHeight());
            // The body has to stay above the bottom margin; the footer texts lie lower and are
            // held to the page height alone.
            if (text.text.startsWith(QStringLiteral("ligne"))) {
                EXPECT_LT(text.baseline.y(), printer.PageHeight() - printer.MarginBottom());
            }
        }
    }
    EXPECT_TRUE(pageText(document.pages[0]).endsWith(QStringLiteral("gauche|-1-|")));
    EXPECT_TRUE(pageText(document.pages[1]).endsWith(QStringLiteral("gauche|-2-|")));
    EXPECT_TRUE(pageText(document.pages[1]).startsWith(QStringLiteral("ligne")));
    // An automatic page break is no page break of the flow.
    for (const FlowBlock& block : document.flow) {
        EXPECT_FALSE(std::holds_alternative<FlowPageBreak>(block));
    }
}

TEST(Printer, AlignmentPlacesLinesBetweenTheMargins) {
    Printer printer;
    printer.Action(DocumentAction::StartDoc);
    printer.setTextAlign(Alignment::Right);
    printer.Paragraph(QStringLiteral("droite"));
    printer.setTextAlign(Alignment::Center);
    printer.Paragraph(QStringLiteral("centre"));
    printer.setTextAlign(Alignment::Left);
    printer.Paragraph(QStringLiteral("gauche"));
    const auto placed = texts(printer.document().pages.at(0));
    ASSERT_EQ(placed.size(), 3U);
    // The x of a baseline is where the text starts. A right-aligned word therefore starts past the
    // middle of the page, and a centred one starts half its own width before the middle, here 100
    // to 700 twips.
    EXPECT_GT(placed[0].baseline.x(), printer.PageWidth() / 2);
    EXPECT_LT(placed[0].baseline.x(), printer.PageWidth() - printer.MarginRight());
    EXPECT_NEAR(placed[1].baseline.x(), printer.PageWidth() / 2 - 400, 300);
    EXPECT_EQ(placed[2].baseline.x(), printer.MarginLeft());
}

TEST(Printer, TableNeverStartsOverTheParagraphsAboveIt) {
    Printer printer;
    printer.Action(DocumentAction::StartDoc);
    for (int i = 0; i < 30; ++i) {
        printer.Paragraph(QStringLiteral("commentaire long, ligne %1").arg(i));
    }
    const double textBottom = printer.CurrentY();
    place_curseur(printer, 6, 20);
    // Makes sure the cursor really went back above the end of the text; otherwise the table would
    // land below the paragraphs without having been pushed there.
    ASSERT_LT(printer.CurrentY(), textBottom);
    ajoute_tableau(printer, 1, 1, 90, TableRows{{8}, {7}, {{QStringLiteral("x")}}}, {});
    for (const PageItem& item : printer.document().pages.at(0).items) {
        if (const auto* frame = std::get_if<PlacedFrame>(&item)) {
            EXPECT_GE(frame->rect.top(), textBottom);
            // The table leaves the cursor at its lower edge, so what is printed next follows it.
            EXPECT_DOUBLE_EQ(printer.CurrentY(), frame->rect.bottom());
        }
    }
}

TEST(Printer, SideBySideTablesStartAtTheSamePosition) {
    Printer printer;
    printer.Action(DocumentAction::StartDoc);
    std::vector<double> tops;
    // The tables are two columns of 833 twips wide, 1666 in all, and start at 714, 4286 and 7857,
    // so they do not meet. After each one the cursor is at its bottom and place_curseur() takes it
    // back up to 7676: unlike the paragraphs in the test above, an earlier table does not push the
    // next one down.
    for (double x : {6.0, 36.0, 66.0}) {
        place_curseur(printer, x, 55);
        // The item count before the call is the index of the first item the table adds, which must
        // be its frame.
        const std::size_t before = printer.document().pages.at(0).items.size();
        ajoute_tableau(printer, 2, 2, 90, TableRows{{8, 8}, {6, 7}, {{QStringLiteral("a"), QStringLiteral("b")}}}, {});
        const auto* frame = std::get_if<PlacedFrame>(&printer.document().pages.at(0).items.at(before));
        ASSERT_NE(frame, nullptr);
        EXPECT_DOUBLE_EQ(frame->rect.left(), std::floor(x * printer.PageWidth() / 100));
        tops.push_back(frame->rect.top());
    }
    EXPECT_EQ(tops, std::vector<double>(3, 7676));
}

TEST(Printer, TextGoesBelowAPictureItWouldCrossButEmptyLinesDoNot) {
    Printer printer;
    printer.Action(DocumentAction::StartDoc);
    QImage picture(10, 10, QImage::Format_RGB32);
    picture.fill(Qt::green);
    // The picture runs from 10 % to 25 % of the height, 1683.8 to 4209.5 twips, and leaves the
    // cursor at the top margin. The empty line may pass beside it, but the next line would cross
    // its upper edge and has to move below 4209.5.
    ajoute_image_simple(printer, 5, 10, 25, 15, picture);
    const double pictureBottom = printer.Y2();
    printer.Paragraph(QString());
    EXPECT_LT(printer.CurrentY(), pictureBottom);
    printer.Paragraph(QStringLiteral("commentaire"));
    const auto placed = texts(printer.document().pages.at(0));
    // The empty paragraph leaves no text item, so the single one here is "commentaire".
    ASSERT_EQ(placed.size(), 1U);
    EXPECT_GE(placed[0].baseline.y(), pictureBottom);
    EXPECT_GT(printer.CurrentY(), pictureBottom);
}

TEST(Printer, PictureWithoutImageLeavesItsPlaceEmpty) {
    Printer printer;
    printer.Action(DocumentAction::StartDoc);
    // A null image adds nothing to the page or to the flow, but the page itself exists.
    ajoute_image_simple(printer, 5, 20, 25, 15, QImage());
    printer.Action(DocumentAction::EndDoc);
    EXPECT_TRUE(printer.document().pages.at(0).items.empty());
    EXPECT_TRUE(printer.document().flow.empty());
}

TEST(Printer, LandscapeLaysThePageAcross) {
    Printer printer;
    // The orientation is set before StartDoc, so the first page already has its sides swapped.
    printer.setOrientation(Orientation::Landscape);
    printer.Action(DocumentAction::StartDoc);
    EXPECT_EQ(printer.PageWidth(), kA4Twips.height());
    EXPECT_EQ(printer.document().pageSize(), kA4Twips.transposed());
}

}  // namespace
}  // namespace kestrane::printing
