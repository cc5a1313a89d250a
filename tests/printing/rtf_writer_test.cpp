/*
 * Checks the RTF writer at three levels: the escaping of single strings, the control words in the
 * bytes of a whole document, and the text that unrtf reads back from a saved file. The last two
 * share sampleDocument(), which varies in its comment paragraph alone. Expected positions follow
 * from the percentages passed to the page helpers there.
 */
#include "printing/rtf_writer.h"
#include "document_readers.h"
#include "printing/document_files.h"
#include "printing/page_helpers.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kestrane::printing {
namespace {

TEST(RtfWriter, EscapesEveryText) {
    struct Case {
        const char* name;
        QString text;
        QByteArray rtf;
    };
    const Case cases[] = {
        {"plain", QStringLiteral("Moyennes :"), "Moyennes :"},
        {"backslash and braces", QStringLiteral("{\\rtf1 }\\par \\\\"), "\\{\\\\rtf1 \\}\\\\par \\\\\\\\"},
        {"Windows-1252 letters", QStringLiteral("élève à 5 €"), "\\'e9l\\'e8ve \\'e0 5 \\'80"},
        {"outside the code page", QStringLiteral("Ŵ≤"), "\\u372?\\u8804?"},
        {"a character above 0x7FFF is signed", QStringLiteral("\uFB01"), "\\u-1279?"},
        {"line breaks and tabs", QStringLiteral("a\r\nb\rc\nd\te"), "a\\line b\\line c\\line d\\tab e"},
        {"other control characters dropped",
         QStringLiteral("a\x01"
                        "b\x7f"),
         "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rtfEscaped(c.text), c.rtf);
    }
}

// Builds two pages with a footer, a heading, the given comment, a picture and a table whose "CE2"
// cell covers columns 2 and 3. RichText::group() takes its size in half-points, as RTF does, so 16
// comes out as \fs16; setFontSize() takes points, so 14 comes out as \fs28.
Document sampleDocument(const QString& comment) {
    Printer printer;
    printer.setFooter(PageBand{RichText::group(16, false, QStringLiteral("Rapport du : 05-03-2006")),
                               RichText(QStringLiteral("-")) + RichText::pageNumber() + RichText(QStringLiteral("-")),
                               10});
    printer.Action(DocumentAction::StartDoc);
    printer.setFontSize(14);
    printer.setFontBold(true);
    printer.setEmphasis(true);
    printer.Paragraph(QStringLiteral("1 Résultats globaux"));
    printer.setFontBold(false);
    printer.setEmphasis(false);
    printer.setFontSize(10);
    printer.Paragraph(comment);
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ajoute_image_simple(printer, 5, 20, 25, 15, picture);
    place_curseur(printer, 6, 55);
    ajoute_tableau(
        printer, 3, 2, 90,
        TableRows{{8, 8, 8},
                  {6, 7, 7},
                  {{QString(), RichText::group(24, true, QStringLiteral("CE2"))},
                   {RichText::group(18, true, QStringLiteral("Acc.")), QStringLiteral("12,5 %"), QStringLiteral("_")}}},
        {{2, 2}});
    printer.Action(DocumentAction::NewPage);
    printer.Paragraph(QStringLiteral("3 Distribution des résultats"));
    printer.Action(DocumentAction::EndDoc);
    return printer.document();
}

TEST(RtfWriter, IndependentReaderFindsEveryTextLiterally) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Essai2005_2.rtf"));
    // The comment looks like RTF itself. If a brace or backslash went out unescaped, unrtf would
    // obey it and the text would not come back as typed.
    const QString comment = QStringLiteral("  Élèves {\\rtf1 }\\par \\\\ fin");
    // unrtf puts the pictures it extracts beside the file, so they disappear together with the
    // temporary folder.
    ASSERT_TRUE(saveRtf(sampleDocument(comment), path).ok());
    // The reader writes a run of blanks as one.
    const QString text = testing::rtfText(path);
    for (const QString& expected :
         {QStringLiteral("1 Résultats globaux"), comment.simplified(), QStringLiteral("CE2"), QStringLiteral("Acc."),
          QStringLiteral("12,5 %"), QStringLiteral("_"), QStringLiteral("3 Distribution des résultats")}) {
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " in\n" << text.toStdString();
    }
}

TEST(RtfWriter, KeepsLeadingBlanks) {
    // Of the four blanks after \li0 the first ends the control word and the other three belong to
    // the text. This is checked on the bytes because unrtf would merge them.
    EXPECT_TRUE(toRtf(sampleDocument(QStringLiteral("   retrait"))).contains("\\li0    retrait\\par"));
}

TEST(RtfWriter, WritesPageSetupPicturesTablesAndBreaks) {
    const QByteArray rtf = toRtf(sampleDocument(QStringLiteral("x")));
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
    EXPECT_TRUE(rtf.trimmed().endsWith('}'));
    // Escaped braces are text and are taken out of the count; the remaining ones must pair up, or
    // a group is left open.
    EXPECT_EQ(rtf.count('{') - rtf.count("\\{"), rtf.count('}') - rtf.count("\\}"));
    // The picture's values are rounded: 3367.6 gives \posy3368 and 2976.5 gives \picwgoal2977. The
    // table is measured from the left margin: 714 - 1440 is -726, then 833 twips per column give
    // 107 for the first right edge and 1773 for the third.
    for (const QByteArray& expected :
         {QByteArray("\\paperw11906\\paperh16838\\margl1440"), QByteArray("{\\footer"), QByteArray("\\chpgn"),
          QByteArray("{\\fs16 Rapport du : 05-03-2006}"), QByteArray("\\pngblip"), QByteArray("\\posx595\\posy3368"),
          QByteArray("\\picwgoal2977"), QByteArray("\\trleft-726"), QByteArray("\\cellx107"), QByteArray("\\cellx1773"),
          QByteArray("{\\fs24\\b CE2}"), QByteArray("\\page"), QByteArray("\\fs28\\b\\i")}) {
        EXPECT_TRUE(rtf.contains(expected)) << expected.toStdString();
    }
}

}  // namespace
}  // namespace kestrane::printing
