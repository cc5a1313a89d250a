/*
 * Prints the results report as a strict sequence of printer calls, then saves the finished
 * document as RTF. The entry function names the document, sets its header and footer, starts it,
 * has a builder fill both pages, ends it and writes the copy. The builder works on the printer's
 * current state: font, alignment and emphasis carry over from one call to the next, so moving a
 * block changes the look of what follows. Charts and tables go to fixed positions, while the text
 * flows, and empty paragraphs keep the two apart.
 */
#include "reports/results_report.h"

#include "platform/common_helpers.h"
#include "printing/document_files.h"
#include "reports/report_names.h"
#include "reports/report_tables.h"

namespace kestrane::reports {

namespace {

using printing::Alignment;
using printing::DocumentAction;
using printing::Printer;
using printing::RichText;

// This must match the invitation shown in the comment boxes letter for letter; otherwise the
// invitation itself would be printed as a comment.
const QString kPlaceholder = QStringLiteral("Vous pouvez porter ici vos commentaires");

constexpr double kChartColumns[] = {5, 35, 65};
constexpr double kSpeedTableColumns[] = {6, 36, 66};
// The nine distribution charts fill page 2 below its heading, three rows of
// three, each laid out for its place.
constexpr double kDistributionRows[] = {19, 43, 67};
// Columns start 30 apart and rows 24 apart, so a chart of 29 by 22 leaves a gap of 1 across and 2
// down. The last chart ends at 65 + 29 = 94 across and 67 + 22 = 89 down.
constexpr double kDistributionWidth = 29;
constexpr double kDistributionHeight = 22;

void emptyParagraphs(Printer& printer, int count) {
    for (int i = 0; i < count; ++i) {
        printer.Paragraph(QString());
    }
}

void setStyle(Printer& printer, double points, bool bold, bool emphasis) {
    printer.setFontSize(points);
    printer.setFontBold(bold);
    printer.setEmphasis(emphasis);
}

// A comment as typed, or an empty line when the box still holds its invitation.
void printComment(Printer& printer, const QString& comment) {
    printer.Paragraph(platform::sup_blancs(comment) == kPlaceholder ? QString() : comment);
}

// Fills the two pages of a document that is already started. It keeps references only, so the
// printer and the content must outlive it. firstPage() ends by opening a new page, which
// secondPage() writes on, so they are called in that order.
class ReportBuilder {
public:
    ReportBuilder(Printer& printer, const ResultsReportContent& content) : p_(printer), content_(content) {}

    void firstPage() {
        title();
        setStyle(p_, 14, true, true);
        // Kept so that the margin can be put back after speedSection(), which places its tables at
        // columns of their own; the speed comment then starts at the page's margin again.
        const double marginLeft = p_.MarginLeft();
        p_.Paragraph(QStringLiteral("1 Résultats globaux"));
        p_.setFontBold(false);
        p_.setFontSize(10);
        p_.Paragraph(QStringLiteral("Moyennes :"));
        p_.setEmphasis(false);
        p_.Paragraph(QStringLiteral("Les résultats de chaque classe sont à considérer par rapport à cet ensemble."));
        p_.setFontSize(11);
        p_.setTextAlign(Alignment::Center);
        for (int level = 0; level < 3; ++level) {
            printing::ajoute_image_simple(p_, kChartColumns[level], 20, 25, 15,
                                          content_.meansCharts.at(static_cast<std::size_t>(level)));
        }
        p_.setTextAlign(Alignment::Left);
        p_.setFontSize(10);
        // The charts stand at a fixed height, so these lines carry the text down past them. Their
        // number goes with the 10 point size set just before: changing either one shifts the
        // comment against the charts.
        emptyParagraphs(p_, 11);
        printComment(p_, content_.comments.at(0));
        emptyParagraphs(p_, 2);
        speedSection();
        p_.setFontSize(10);
        p_.setTextAlign(Alignment::Left);
        p_.setMarginLeft(marginLeft);
        printComment(p_, content_.comments.at(1));
        performanceSection();
        printComment(p_, content_.comments.at(2));
        p_.Action(DocumentAction::NewPage);
    }

    void secondPage() {
        title();
        setStyle(p_, 14, true, true);
        p_.Paragraph(QStringLiteral("3 Distribution des résultats"));
        setStyle(p_, 10, false, false);
        emptyParagraphs(p_, 1);
        for (int level = 0; level < 3; ++level) {
            for (int test = 0; test < 3; ++test) {
                // The level chooses the row and the test the column: level 2 and test 1 take chart
                // 7, placed at column 35 and row 67.
                printing::ajoute_image_simple(
                    p_, kChartColumns[test], kDistributionRows[level], kDistributionWidth, kDistributionHeight,
                    content_.distributionCharts.at(static_cast<std::size_t>(3 * level + test)));
            }
        }
    }

private:
    // Both pages start with this. It leaves the text left-aligned at 10 points but still bold, so
    // each page sets its own style afterwards.
    void title() {
        setStyle(p_, 18, true, false);
        p_.setTextAlign(Alignment::Right);
        p_.Paragraph(content_.campaignTrimester ? content_.campaignLabel
                                                : QStringLiteral("Résultat National - Année : ") +
                                                      platform::sup_blancs(content_.nationalYear));
        p_.setTextAlign(Alignment::Left);
        p_.setFontSize(10);
        emptyParagraphs(p_, 2);
    }

    void speedSection() {
        p_.setEmphasis(true);
        p_.setFontBold(true);
        p_.Paragraph(QStringLiteral("Vitesse :"));
        p_.setEmphasis(false);
        p_.Paragraph(QStringLiteral("pourcentage d'\"acceptables\" et de \"faibles\""));
        p_.setFontBold(false);
        emptyParagraphs(p_, 2);
        for (int level = 0; level < 3; ++level) {
            // The cursor is set anew for each level, always at height 55, so that the three tables
            // stand side by side and not one below the other.
            printing::place_curseur(p_, kSpeedTableColumns[level], 55);
            printing::ajoute_tableau(p_, 4, 4, 90, speedTable(content_.results, level), speedTableSpans());
        }
    }

    // Ends with the plain 10 point style still set, which the performance comment printed next
    // relies on.
    void performanceSection() {
        emptyParagraphs(p_, 2);
        setStyle(p_, 14, true, true);
        p_.Paragraph(QStringLiteral("2 Niveaux de performances"));
        setStyle(p_, 10, false, false);
        p_.Paragraph(QStringLiteral("(On ne prend en compte que les élèves qui ont passé les trois épreuves)"));
        emptyParagraphs(p_, 2);
        printing::place_curseur(p_, 5, 80);
        printing::ajoute_tableau(p_, 7, 7, 90, performanceTable(content_.results), performanceTableSpans());
    }

    Printer& p_;
    const ResultsReportContent& content_;
};

// The stamp is worked out once from `now`, so both pages carry the same time. In Qt's formats MM
// is the month and mm the minutes, and hh runs from 00 to 23 as no AM/PM marker is given.
printing::PageBand footer(const QDateTime& now) {
    const QString stamp = QStringLiteral("Rapport du : ") + now.toString(QStringLiteral("dd-MM-yyyy")) +
                          QStringLiteral("   à ") + now.toString(QStringLiteral("hh:mm:ss"));
    return printing::PageBand{RichText::group(16, false, stamp),
                              RichText(QStringLiteral("-")) + RichText::pageNumber() + RichText(QStringLiteral("-")),
                              10};
}

}  // namespace

ReportOutcome visu_rapport2(Printer& printer, const ResultsReportContent& content, const QString& rep_travail,
                            const QDateTime& now) {
    ReportOutcome outcome;
    outcome.nom_document = content.campaignTrimester ? campaignDocumentName(content.campaignLabel, content.trim_rapport)
                                                     : nationalDocumentName(content.nationalYear, content.trim_rapport);
    outcome.rtfPath = rep_travail + documentFileName(outcome.nom_document, QStringLiteral(".rtf"));
    // The empty band replaces any header the printer held before.
    printer.setHeader(printing::PageBand());
    printer.setFooter(footer(now));
    printer.Action(DocumentAction::StartDoc);
    ReportBuilder builder(printer, content);
    builder.firstPage();
    builder.secondPage();
    printer.Action(DocumentAction::EndDoc);
    // The copy is written only once EndDoc has completed the document. A failed write is reported
    // in the outcome and the report stays in the printer, so it can still be shown.
    outcome.rtf = printing::saveRtf(printer.document(), outcome.rtfPath);
    return outcome;
}

}  // namespace kestrane::reports
