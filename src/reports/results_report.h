#pragma once

#include "platform/status.h"
#include "printing/printer.h"
#include "reports/results_report_content.h"

#include <QDateTime>
#include <QString>

namespace kestrane::reports {

// What building the results report gives besides the document.
struct ReportOutcome {
    QString nom_document;  // the report's name, before cleaning
    QString rtfPath;       // where its RTF copy goes
    Status rtf;            // whether that copy was written
};

// Builds the two-page results report of the trimester `content` holds into
// `printer`: page 1 with the title, the mean charts, the comments, the
// speed tables and the performance table, page 2 with the nine distribution
// charts. The footer dates the report at `now`. Then writes the document as
// RTF in `rep_travail` (with its trailing '/'), named after the report. A
// chart that gives no picture leaves its place empty.
ReportOutcome visu_rapport2(printing::Printer& printer, const ResultsReportContent& content, const QString& rep_travail,
                            const QDateTime& now);

}  // namespace kestrane::reports
