/*
 * Builds whole results reports from invented tab contents and checks what comes out. TabShown
 * supplies the captions, build() passes them to visu_rapport2 with a fixed moment, and the tests
 * then look at the result in three forms: text read back from a saved PDF, the RTF copy that the
 * build itself writes, and the printer's document in memory. Each test works in its own temporary
 * folder, so the RTF copies of different tests never meet. One test bypasses TabShown and feeds
 * real national figures through to the printed tables.
 */
#include "reports/results_report.h"
#include "document_readers.h"
#include "printing/document_files.h"
#include "printing/rtf_writer.h"
#include "results/national_figures.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>

namespace kestrane::reports {
namespace {

// A fixed moment makes the footer predictable: it prints as 05-03-2006 and 14:07:09, which the
// expected texts below spell out.
const QDateTime kMoment(QDate(2006, 3, 5), QTime(14, 7, 9));

// A chart drawn as a plain block of colour.
class Filled : public printing::Drawing {
public:
    void paint(QPainter& painter, const QRectF& rect) const override { painter.fillRect(rect, Qt::darkCyan); }
};

// A results tab with a distinct caption in every cell.
struct TabShown {
    // Chooses which of the two comment sets content() hands over; the label and the year are
    // handed over in both cases.
    bool campaign = true;
    QString label = QStringLiteral("Nord");
    QString year = QStringLiteral("2005-2006");
    // A campaign uses the trimester as it stands; for a national report the tests set 6, which
    // stands for trimester 3.
    QString trimester = QStringLiteral("2");
    // The first comment has leading blanks, accents and a line break, the second is the prompt
    // text that must not be printed, and the third looks like RTF control words, so it comes out
    // whole only if the writer escapes braces and backslashes.
    std::array<QString, 3> campaignComments = {
        QStringLiteral("  Commentaire général : élèves très à l'aise\nseconde ligne"),
        QStringLiteral("  Vous pouvez porter ici vos commentaires  "), QStringLiteral("{\\rtf1 }\\par \\\\")};
    std::array<QString, 3> nationalComments = {QStringLiteral("Commentaire national global"),
                                               QStringLiteral("Commentaire national vitesse"),
                                               QStringLiteral("Commentaire national performances")};
    // Compared with the chart's index in content(), so -1 matches none and all the charts get a
    // picture.
    int chartWithoutPicture = -1;  // a distribution chart that gives no picture

    // The initializer goes by position and so depends on the order of the members of
    // ResultsReportContent. The empty braces stand for the results and the two chart arrays, which
    // are filled afterwards.
    ResultsReportContent content() const {
        ResultsReportContent shown{campaign, label, year, trimester, {}, campaign ? campaignComments : nationalComments,
                                   {},       {}};
        for (std::size_t i = 0; i < shown.results.speedCells.size(); ++i) {
            shown.results.speedCells.at(i) = speed(static_cast<int>(i));
        }
        for (std::size_t i = 0; i < shown.results.weakCells.size(); ++i) {
            shown.results.weakCells.at(i) = weak(static_cast<int>(i));
        }
        // All the means charts share a single Filled object, which works because paint() is const
        // and the class holds no state.
        shown.meansCharts.fill(std::make_shared<Filled>());
        for (std::size_t i = 0; i < shown.distributionCharts.size(); ++i) {
            shown.distributionCharts.at(i) =
                static_cast<int>(i) == chartWithoutPicture ? nullptr : std::make_shared<Filled>();
        }
        return shown;
    }

    // Index 0 gives "10,0 %" and index 17 gives "27,7 %", so a caption found in the output can
    // come from one speed cell only.
    static QString speed(int index) { return QStringLiteral("%1,%2 %").arg(10 + index).arg(index % 10); }
    // A level takes ten cells, five pairs of count and share. Even indexes give counts (4 gives
    // "204"), odd ones shares (3 gives "43,5 %"), and the tenth cell, the share beside the total,
    // gives "_".
    static QString weak(int index) {
        if (index % 10 == 9) {
            return QStringLiteral("_");
        }
        return index % 2 == 0 ? QString::number(200 + index) : QStringLiteral("%1,5 %").arg(40 + index);
    }
};

// Keeps the printer together with the outcome, so that a test can still read or save the document
// after the build.
struct Built {
    printing::Printer printer;
    ReportOutcome outcome;
};

std::unique_ptr<Built> build(const TabShown& tab, const QString& folder) {
    auto built = std::make_unique<Built>();
    // The folder is passed with its closing slash, since the report's path is expected to be the
    // folder, a slash and the file name.
    built->outcome = visu_rapport2(built->printer, tab.content(), folder + u'/', kMoment);
    return built;
}

// The 18 speed captions and 27 of the 30 performance ones. The share beside each level's total is
// left out: its "_" also occurs in other places and would prove nothing.
QStringList gridCaptions() {
    QStringList captions;
    for (int i = 0; i < 18; ++i) {
        captions << TabShown::speed(i);
    }
    for (int i = 0; i < 30; ++i) {
        if (i % 10 != 9) {
            captions << TabShown::weak(i);
        }
    }
    return captions;
}

// Texts that campaign and national reports have in common on page 1. The last three belong to the
// footer, and the RTF test takes them out again.
const QStringList kPageOneTexts = {
    QStringLiteral("1 Résultats globaux"),
    QStringLiteral("Moyennes :"),
    QStringLiteral("Les résultats de chaque classe sont à considérer par rapport à cet ensemble."),
    QStringLiteral("Vitesse :"),
    QStringLiteral("pourcentage d'\"acceptables\" et de \"faibles\""),
    QStringLiteral("CE2"),
    QStringLiteral("CM1"),
    QStringLiteral("CM2"),
    QStringLiteral("NAR"),
    QStringLiteral("DOC"),
    QStringLiteral("ARI"),
    QStringLiteral("Acc."),
    QStringLiteral("Fai."),
    QStringLiteral("2 Niveaux de performances"),
    QStringLiteral("(On ne prend en compte que les élèves qui ont passé les trois épreuves)"),
    QStringLiteral("nb"),
    QStringLiteral("Aucun résultat faible"),
    QStringLiteral("1 résultat faible"),
    QStringLiteral("2 résultats faibles"),
    QStringLiteral("3 résultats faibles"),
    QStringLiteral("TOTAL"),
    QStringLiteral("Rapport du : 05-03-2006"),
    QStringLiteral("14:07:09"),
    QStringLiteral("-1-")};

// Looks for each text anywhere, whatever the order or the number of times. EXPECT rather than
// ASSERT lets one run list all the texts that are absent.
void expectAll(const QString& text, const QStringList& expected) {
    for (const QString& item : expected) {
        EXPECT_TRUE(text.contains(item)) << "missing: " << item.toStdString();
    }
}

TEST(ResultsReport, CampaignReportPrintsWhatTheTabShows) {
    QTemporaryDir folder;
    TabShown tab;
    const auto built = build(tab, folder.path());
    EXPECT_EQ(built->outcome.nom_document, QStringLiteral("Nord_2"));
    const QString pdf = folder.filePath(QStringLiteral("Nord_2.pdf"));
    ASSERT_TRUE(printing::savePdf(built->printer.document(), pdf, built->outcome.nom_document).ok());
    EXPECT_EQ(printing::testing::pdfPages(pdf), 2);
    // Pages are told apart by form feeds. A feed after the last page would add an empty entry,
    // hence the check for at least two.
    const QStringList pages = printing::testing::pdfText(pdf).split(u'\f');
    ASSERT_GE(pages.size(), 2);
    expectAll(pages[0],
              kPageOneTexts + gridCaptions() +
                  QStringList{QStringLiteral("Nord"), QStringLiteral("Commentaire général : élèves très à l'aise"),
                              QStringLiteral("seconde ligne"), QStringLiteral("{\\rtf1 }\\par \\\\")});
    // The second campaign comment is still the prompt, here with blanks around it, and must count
    // as no comment.
    EXPECT_FALSE(pages[0].contains(QStringLiteral("Vous pouvez porter")));
    // The search is case-sensitive, and all three national comments contain this word in lower
    // case.
    EXPECT_FALSE(pages[0].contains(QStringLiteral("national")));
    expectAll(pages[1],
              {QStringLiteral("Nord"), QStringLiteral("3 Distribution des résultats"), QStringLiteral("-2-")});
    // The comment keeps its leading blanks.
    EXPECT_TRUE(printing::testing::pdfText(pdf, true).contains(
        QRegularExpression(QStringLiteral("\\n {2,}Commentaire général"))));
}

TEST(ResultsReport, NationalReportTakesTheNationalYearAndComments) {
    QTemporaryDir folder;
    TabShown tab;
    tab.campaign = false;
    tab.trimester = QStringLiteral("6");
    const auto built = build(tab, folder.path());
    EXPECT_EQ(built->outcome.nom_document, QStringLiteral("RappNat_2005-2006_3"));
    EXPECT_EQ(built->outcome.rtfPath, folder.filePath(QStringLiteral("RappNat_2005-2006_3.rtf")));
    const QString pdf = folder.filePath(QStringLiteral("r.pdf"));
    ASSERT_TRUE(printing::savePdf(built->printer.document(), pdf, QString()).ok());
    const QString text = printing::testing::pdfText(pdf);
    expectAll(text, kPageOneTexts + gridCaptions() +
                        QStringList{QStringLiteral("Résultat National - Année : 2005-2006"),
                                    QStringLiteral("Commentaire national global"),
                                    QStringLiteral("Commentaire national vitesse"),
                                    QStringLiteral("Commentaire national performances")});
    // Once on each of the two pages, as the title is repeated at the top of the distribution page.
    EXPECT_EQ(text.count(QStringLiteral("Résultat National - Année : 2005-2006")), 2);
    EXPECT_FALSE(text.contains(QStringLiteral("Commentaire général")));
    // The content still carries the label Nord, so this shows that a national report ignores it.
    EXPECT_FALSE(text.contains(QStringLiteral("Nord")));
}

// Joins the runs of a cell and drops their formatting, so a cell can be compared whatever way its
// text is split into runs.
QString plainText(const printing::RichText& text) {
    QString plain;
    for (const printing::TextRun& run : text.runs()) {
        plain += run.text;
    }
    return plain;
}

// The speed and performance tables print a trimester's figures as the
// results tab's grids show them, each in its place; built from the figures
// alone, without a window.
TEST(ResultsReport, TablesPrintTheTrimesterFiguresInTheirPlaces) {
    results::NationalRecord record;
    // Shares of acceptable results, three tests for each level in turn: CE2 is 25, 0, 62.5, CM1 is
    // 100, 50, 12.4 and CM2 is 80, 33.3, 0.
    record.speedShares = {25, 0, 62.5, 100, 50, 12.4, 80, 100.0 / 3, 0};
    // For each level, the pupils with no, one, two and three weak results. CE2 adds up to 4
    // pupils, CM1 has none and CM2 again has 4.
    record.weakCounts = {{{1, 2, 0, 1}, {0, 0, 0, 0}, {3, 1, 0, 0}}};
    ResultsReportContent content;
    // In the national numbering 5 is trimester 2, the same one as passed to nationalResults below.
    content.trim_rapport = QStringLiteral("5");
    content.results = results::nationalResults(record, 2, QLocale(QLocale::French, QLocale::France));
    QTemporaryDir folder;
    printing::Printer printer;
    visu_rapport2(printer, content, folder.path() + u'/', kMoment);
    std::vector<const printing::FlowTable*> tables;
    for (const printing::FlowBlock& block : printer.document().flow) {
        if (const auto* table = std::get_if<printing::FlowTable>(&block)) {
            tables.push_back(table);
        }
    }
    ASSERT_EQ(tables.size(), 4U);  // the speed tables of CE2, CM1, CM2, then the performance table
    // Rows and columns count from 0 and include the headings, so figures start at row 2 and column
    // 1. In the performance table, columns 1, 3 and 5 hold the counts of the three levels and
    // columns 2, 4 and 6 their shares.
    struct Cell {
        const char* what;
        std::size_t table;
        std::size_t row;
        std::size_t column;
        QString text;
    };
    // The weak share is what the acceptable one leaves of 100, so 62.5 gives "37,5 %". CE2 has 1
    // pupil of 4 without a weak result, hence "25,0 %". A speed share of 0, or a level without
    // pupils, prints "_".
    const Cell cells[] = {
        {"CE2 Nar acceptable", 0, 2, 1, QStringLiteral("25,0 %")},
        {"CE2 Nar weak", 0, 3, 1, QStringLiteral("75,0 %")},
        {"CE2 Doc acceptable, none", 0, 2, 2, QStringLiteral("_")},
        {"CE2 Ari weak", 0, 3, 3, QStringLiteral("37,5 %")},
        {"CM1 Ari acceptable", 1, 2, 3, QStringLiteral("12,4 %")},
        {"CM2 Doc acceptable", 2, 2, 2, QStringLiteral("33,3 %")},
        {"CM2 Doc weak", 2, 3, 2, QStringLiteral("66,7 %")},
        {"CE2 no weak result", 3, 2, 1, QStringLiteral("1")},
        {"CE2 no weak result, share", 3, 2, 2, QStringLiteral("25,0 %")},
        {"CE2 one weak result, share", 3, 3, 2, QStringLiteral("50,0 %")},
        {"CM1 no pupil, share", 3, 2, 4, QStringLiteral("_")},
        {"CM2 no weak result, share", 3, 2, 6, QStringLiteral("75,0 %")},
        {"CM2 three weak results", 3, 5, 5, QStringLiteral("0")},
        {"CE2 total", 3, 6, 1, QStringLiteral("4")},
        {"CE2 total, share", 3, 6, 2, QString()},
    };
    for (const Cell& cell : cells) {
        SCOPED_TRACE(cell.what);
        const auto& rows = tables.at(cell.table)->cells;
        ASSERT_LT(cell.row, rows.size());
        ASSERT_LT(cell.column, rows.at(cell.row).size());
        EXPECT_EQ(plainText(rows.at(cell.row).at(cell.column)).toStdString(), cell.text.toStdString());
    }
}

TEST(ResultsReport, RtfCopyReadsBackWithTheSameTexts) {
    QTemporaryDir folder;
    TabShown tab;
    tab.label = QStringLiteral("Essai.2005");
    const auto built = build(tab, folder.path());
    ASSERT_TRUE(built->outcome.rtf.ok()) << built->outcome.rtf.message().toStdString();
    const QString path = folder.filePath(QStringLiteral("Essai2005_2.rtf"));
    EXPECT_EQ(built->outcome.rtfPath, path);
    // The reader writes a run of blanks as one, puts tabs where it sees
    // table cells, and leaves headers and footers out.
    const QString text = printing::testing::rtfText(path).remove(u'\t');
    // The reader gives no footers, so their three texts are taken out here and the footer is
    // checked in the raw bytes at the end.
    QStringList pageOne = kPageOneTexts;
    for (const QString& footer :
         {QStringLiteral("Rapport du : 05-03-2006"), QStringLiteral("14:07:09"), QStringLiteral("-1-")}) {
        pageOne.removeAll(footer);
    }
    expectAll(text, pageOne + gridCaptions() +
                        QStringList{QStringLiteral("Essai.2005"), QStringLiteral("3 Distribution des résultats"),
                                    QStringLiteral("Commentaire général : élèves très à l'aise"),
                                    QStringLiteral("seconde ligne"), QStringLiteral("{\\rtf1 }\\par \\\\")});
    // Three means charts and nine distribution charts.
    EXPECT_EQ(text.count(QStringLiteral("pict")), 12);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray rtf = file.readAll();
    EXPECT_TRUE(rtf.contains("{\\footer"));
    // The accented letter is written as a hexadecimal escape, and the page number as a control
    // word that the word processor fills in on each page.
    EXPECT_TRUE(rtf.contains("{\\fs16 Rapport du : 05-03-2006   \\'e0 14:07:09}\\tab -\\chpgn -"));
}

TEST(ResultsReport, ChartsTakeTheirPlacesAndOneWithoutPictureLeavesItEmpty) {
    QTemporaryDir folder;
    TabShown tab;
    // Chart 4 is the middle one of the three rows of three, so a chart moving up to fill the gap
    // would show in the places of those after it.
    tab.chartWithoutPicture = 4;
    const auto built = build(tab, folder.path());
    const printing::Document& document = built->printer.document();
    ASSERT_EQ(document.pages.size(), 2U);
    std::vector<QRectF> rects[2];
    for (std::size_t page = 0; page < 2; ++page) {
        for (const auto& item : document.pages[page].items) {
            if (const auto* drawing = std::get_if<printing::PlacedDrawing>(&item)) {
                rects[page].push_back(drawing->rect);
            }
        }
    }
    // Places are given in hundredths of the page's width and height, so the numbers below read as
    // percentages.
    const double w = printing::kA4Twips.width() / 100;
    const double h = printing::kA4Twips.height() / 100;
    ASSERT_EQ(rects[0].size(), 3U);
    EXPECT_EQ(rects[0][1], QRectF(35 * w, 20 * h, 25 * w, 15 * h));
    // The nine distribution charts fill page 2 in three rows of three.
    ASSERT_EQ(rects[1].size(), 8U);
    // With chart 4 gone, entries 0 to 3 are charts 0 to 3 and entry 4 is chart 5. It stays in the
    // right-hand column at 65, leaving the middle of the second row empty, and entry 7 is chart 8
    // in the last corner.
    EXPECT_EQ(rects[1][0], QRectF(5 * w, 19 * h, 29 * w, 22 * h));
    EXPECT_EQ(rects[1][3], QRectF(5 * w, 43 * h, 29 * w, 22 * h));
    EXPECT_EQ(rects[1][4], QRectF(65 * w, 43 * h, 29 * w, 22 * h));
    EXPECT_EQ(rects[1][7], QRectF(65 * w, 67 * h, 29 * w, 22 * h));
    EXPECT_EQ(printing::testing::textsUnderPictures(document), QStringList());
}

// However long the comments, no chart covers a text, and a table that goes
// on to the next page takes its headings along with its first row.
TEST(ResultsReport, LongCommentsGoOnToAThirdPageWithTablesKeptWhole) {
    QTemporaryDir folder;
    bool thirdPage = false;
    // Adding one line at a time moves the tables down step by step, so the page break falls at
    // many different points of the report.
    for (int lines = 1; lines <= 60; ++lines) {
        SCOPED_TRACE(lines);
        TabShown tab;
        QStringList comment;
        for (int line = 1; line <= lines; ++line) {
            comment << QStringLiteral("Ligne %1 du commentaire sur la vitesse").arg(line);
        }
        tab.campaignComments[1] = comment.join(u'\n');
        const auto built = build(tab, folder.path());
        const printing::Document& document = built->printer.document();
        EXPECT_EQ(printing::testing::textsUnderPictures(document), QStringList());
        std::map<QString, std::size_t> pageOf;
        for (std::size_t page = 0; page < document.pages.size(); ++page) {
            for (const auto& item : document.pages[page].items) {
                if (const auto* text = std::get_if<printing::PlacedText>(&item)) {
                    // emplace keeps the first page on which a text occurs. Headings such as NAR
                    // come back in later tables, so the checks below concern the first table that
                    // has them.
                    pageOf.emplace(text->text, page);
                }
            }
        }
        // The heading row and the first row of figures of the performance table must share a page;
        // the next check does the same for the first speed table.
        EXPECT_EQ(pageOf.at(QStringLiteral("nb")), pageOf.at(QStringLiteral("Aucun résultat faible")));
        EXPECT_EQ(pageOf.at(QStringLiteral("NAR")), pageOf.at(QStringLiteral("Acc.")));
        // The distribution charts close the report, on whatever page that turns out to be.
        EXPECT_EQ(pageOf.at(QStringLiteral("3 Distribution des résultats")), document.pages.size() - 1);
        thirdPage = thirdPage || document.pages.size() == 3;
    }
    // Without a comment long enough to reach a third page, the loop would pass without having
    // tried the overflow.
    EXPECT_TRUE(thirdPage);
}

TEST(ResultsReport, RtfCopyThatCannotBeWrittenLeavesTheReportWhole) {
    QTemporaryDir folder;
    // A folder that already bears the name of the RTF copy makes the write fail, whatever rights
    // the test runs with.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Nord_2.rtf")));
    TabShown tab;
    const auto built = build(tab, folder.path());
    EXPECT_FALSE(built->outcome.rtf.ok());
    EXPECT_TRUE(built->outcome.rtf.message().contains(QStringLiteral("un dossier porte déjà ce nom")));
    // The failure is reported in the outcome alone; the document to preview and print still has
    // both its pages.
    EXPECT_EQ(built->printer.document().pages.size(), 2U);
}

TEST(ResultsReport, BuildingAgainReplacesTheRtfWithTheSameDocument) {
    QTemporaryDir folder;
    TabShown tab;
    const auto first = build(tab, folder.path());
    QFile file(first->outcome.rtfPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    auto second = std::make_unique<Built>();
    // One hour later on the same day, so the time in the footer is the one expected difference
    // between the two files.
    second->outcome = visu_rapport2(second->printer, tab.content(), folder.path() + u'/', kMoment.addSecs(3600));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray after = file.readAll();
    EXPECT_TRUE(after.contains("15:07:09"));
    // replace() changes the array in place, which is why it is not const. Once the time is put
    // back, the bytes must be equal, so text appended to the old file or a value that varies
    // between builds would fail here.
    EXPECT_EQ(after.replace("15:07:09", "14:07:09"), before);
}

}  // namespace
}  // namespace kestrane::reports
