#include "widgets/import_report_list.h"

#include "pdf_text.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>

namespace kestrane::widgets {
namespace {

QByteArray printToPdf(ImportReportList& report, const QString& path) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    EXPECT_TRUE(report.print(printer, QDate(2005, 12, 5)));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

TEST(ImportReportList, TraceAppendsEveryLineInOrder) {
    ImportReportList report;
    EXPECT_EQ(report.objectName(), "List4");
    report.trace("Lecture de la disquette");
    report.trace("");
    report.trace("Fin de la procédure !");
    EXPECT_EQ(report.lines(), (QStringList{"Lecture de la disquette", "", "Fin de la procédure !"}));
}

TEST(ImportReportList, PrintBeginsWithTitleAndDateThenTheLines) {
    QTemporaryDir dir;
    ImportReportList report;
    report.trace("Lecture de la disquette");
    report.trace("Copie du fichier : eleve.dbf");
    const QString text = testing::pdfText(printToPdf(report, dir.filePath("report.pdf")));
    const QString expected = "COMPTE-RENDU D'IMPORTATION DU :  05/12/2005" + QString(33, u'-') +
                             "Lecture de la disquetteCopie du fichier : eleve.dbf";
    EXPECT_EQ(text.toStdString(), expected.toStdString());
    EXPECT_EQ(report.currentRow(), 1);
}

TEST(ImportReportList, LongReportContinuesOnNewPages) {
    QTemporaryDir dir;
    ImportReportList report;
    for (int line = 1; line <= 200; ++line) {
        report.trace(QStringLiteral("ligne %1").arg(line));
    }
    const QByteArray pdf = printToPdf(report, dir.filePath("long.pdf"));
    EXPECT_GT(testing::pdfPageCount(pdf), 1);
    const QString text = testing::pdfText(pdf);
    EXPECT_TRUE(text.startsWith("COMPTE-RENDU D'IMPORTATION DU :  05/12/2005"));
    EXPECT_TRUE(text.endsWith("ligne 199ligne 200"));
}

}  // namespace
}  // namespace kestrane::widgets
