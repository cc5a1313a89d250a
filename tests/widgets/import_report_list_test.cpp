/*
 * Checks the report list of an import: the lines it keeps, and its printing to a given printer, to
 * the default printer and to a PDF file named after the day. Each printed result is a PDF whose
 * text is extracted again and compared with the traced lines. Message boxes that would block a
 * test are answered by a timer, which records what they said. Dates are passed in, so the expected
 * headings and file names do not depend on the day of the run.
 */
#include "widgets/import_report_list.h"

#include "pdf_text.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QTimer>

namespace kestrane::widgets {
namespace {

// Prints through print() itself, which shows whether it succeeded, and returns the finished file's
// bytes. Other tests use this as the reference output.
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
    // An empty line counts as an entry and must not be dropped.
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
    // Text extraction gives no line breaks, so the heading, the rule of 33 dashes and the two
    // lines follow each other directly.
    const QString expected = "COMPTE-RENDU D'IMPORTATION DU :  05/12/2005" + QString(33, u'-') +
                             "Lecture de la disquetteCopie du fichier : eleve.dbf";
    EXPECT_EQ(text.toStdString(), expected.toStdString());
    // Two lines were traced, so row 1 is the last one, and it is still the current row after
    // printing.
    EXPECT_EQ(report.currentRow(), 1);
}

TEST(ImportReportList, LongReportContinuesOnNewPages) {
    QTemporaryDir dir;
    ImportReportList report;
    // 200 lines are more than one page holds. The checks on both ends of the text show that the
    // heading comes first and that the last lines are still printed.
    for (int line = 1; line <= 200; ++line) {
        report.trace(QStringLiteral("ligne %1").arg(line));
    }
    const QByteArray pdf = printToPdf(report, dir.filePath("long.pdf"));
    EXPECT_GT(testing::pdfPageCount(pdf), 1);
    const QString text = testing::pdfText(pdf);
    EXPECT_TRUE(text.startsWith("COMPTE-RENDU D'IMPORTATION DU :  05/12/2005"));
    EXPECT_TRUE(text.endsWith("ligne 199ligne 200"));
}

// Answers each message box with its first button, keeping its title and text.
struct MessageAnswerer {
    MessageAnswerer() {
        // The call under test does not return while its message box is open, so the answer has to
        // come from a timer fired by the box's own event loop. A tick that finds no message box in
        // front does nothing.
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                messages << box->windowTitle() + u'|' + box->text();
                box->buttons().first()->click();
            }
        });
        // The timer repeats every 20 ms, so several boxes in a row are each answered.
        timer.start(20);
    }

    QStringList messages;
    // Declared after `messages` and so destroyed first: the connection ends before the list its
    // slot writes to is gone.
    QTimer timer;
};

// The print button's ways out: the report printed on a printer that writes a
// file, a printer that fails, no printer at all; each failure is told once
// and the report stays as it was.
TEST(ImportReportList, PrintingTellsAFailingOrMissingPrinter) {
    // The last part of this test needs a machine without a default printer; with one, it would
    // print on paper.
    ASSERT_TRUE(QPrinterInfo::defaultPrinter().isNull()) << "the tests must not reach a real printer";
    QTemporaryDir dir;
    MessageAnswerer answerer;
    QStringList& messages = answerer.messages;
    ImportReportList report;
    report.trace("Fin de la procédure !");
    const QDate today(2005, 12, 5);

    QPrinter toFile(QPrinter::HighResolution);
    toFile.setOutputFormat(QPrinter::PdfFormat);
    toFile.setOutputFileName(dir.filePath("report.pdf"));
    report.printOn(toFile, today);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
    QFile printed(dir.filePath("report.pdf"));
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    EXPECT_TRUE(testing::pdfText(printed.readAll()).endsWith("Fin de la procédure !"));

    QPrinter failing(QPrinter::HighResolution);
    failing.setOutputFormat(QPrinter::PdfFormat);
    // The folder "absent" is not created, so the printer cannot open its output file.
    failing.setOutputFileName(dir.filePath("absent/report.pdf"));
    report.printOn(failing, today);
    EXPECT_EQ(messages, QStringList{"Message|L'impression du compte-rendu a échoué."});
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("absent/report.pdf")));

    // Emptied so that the next comparison sees the messages of the next call alone.
    messages.clear();
    report.printOnDefaultPrinter(today);
    EXPECT_EQ(messages,
              QStringList{"Message|Aucune imprimante n'est installée : le compte-rendu ne peut pas être imprimé.\n"
                          "Le bouton « Créer un fichier Acrobat Reader (.pdf) » l'imprime dans un fichier."});
    EXPECT_EQ(report.lines(), QStringList{"Fin de la procédure !"});
}

// Without a printer, the report is printed into a PDF file as on paper, in
// the folder given, under the name of the day; a file that cannot be written
// is told, and the report stays as it was.
TEST(ImportReportList, PrintsIntoAPdfFileOfTheDay) {
    QTemporaryDir dir;
    // The trailing slash matters: the file name is appended directly below, and the expected
    // message ends with the folder in this form.
    const QString folder = dir.path() + u'/';
    MessageAnswerer answerer;
    QStringList& messages = answerer.messages;
    ImportReportList report;
    report.trace("Lecture de la disquette");
    report.trace("Abandon de la procédure !!!");
    const QDate today(2005, 12, 5);

    report.printToPdfFile(folder, today);
    EXPECT_EQ(messages, QStringList{"Message|La création du fichier a réussi : CompteRendu_05-12-2005.pdf\n"
                                    "Il se trouve dans le répertoire : " +
                                    folder});
    QFile written(folder + "CompteRendu_05-12-2005.pdf");
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The texts are compared, not the bytes, because a PDF can also carry data such as its
    // creation time.
    EXPECT_EQ(testing::pdfText(written.readAll()).toStdString(),
              testing::pdfText(printToPdf(report, dir.filePath("printed.pdf"))).toStdString());

    messages.clear();
    // A folder that already bears the next day's file name makes the file impossible to write: 5
    // December plus one day gives CompteRendu_06-12-2005.pdf.
    ASSERT_TRUE(QDir(folder).mkdir("CompteRendu_06-12-2005.pdf"));
    report.printToPdfFile(folder, today.addDays(1));
    ASSERT_EQ(messages.size(), 1);
    // The comparison stops after the first line of the message, so the wording that follows may
    // vary.
    EXPECT_TRUE(messages[0].startsWith("Attention|La création du fichier a échoué : CompteRendu_06-12-2005.pdf\n"))
        << messages[0].toStdString();
    EXPECT_EQ(report.lines(), (QStringList{"Lecture de la disquette", "Abandon de la procédure !!!"}));
}

}  // namespace
}  // namespace kestrane::widgets
