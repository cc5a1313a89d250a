/*
 * Checks the writing of a printed document to PDF and RTF files. A small two-page document is
 * built through the printer, saved or rendered, and read back with the document readers to see
 * that its pages and text arrived. The other tests concern the file itself: a refused write names
 * the file and the reason, an older file is replaced only by a complete new one, and a link is
 * replaced without touching what it points to. Both formats go through the same failure checks,
 * the last ones by way of a table of writers.
 */
#include "printing/document_files.h"
#include "document_readers.h"
#include "printing/page_painter.h"
#include "printing/printer.h"
#include "support/file_size_limit.h"
#include "support/test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kestrane::printing {
namespace {

// The order matters: the footer is set before the document starts so that the first page has it
// too, and the document is taken from the printer only once it is ended. The two pages have
// different texts, which lets a test tell which of them was printed.
Document twoPages() {
    Printer printer;
    printer.setFooter(PageBand{QStringLiteral("pied"), RichText::pageNumber(), 10});
    printer.Action(DocumentAction::StartDoc);
    printer.Paragraph(QStringLiteral("   Première page, élèves à l'école"));
    printer.Action(DocumentAction::NewPage);
    printer.Paragraph(QStringLiteral("Seconde page"));
    printer.Action(DocumentAction::EndDoc);
    return printer.document();
}

TEST(DocumentFiles, PdfHoldsEveryPageAndText) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Essai2005_2.pdf"));
    ASSERT_TRUE(savePdf(twoPages(), path, QStringLiteral("Essai.2005_2")).ok());
    EXPECT_EQ(testing::pdfPages(path), 2);
    // The text of the PDF has a form feed between pages. One after the last page would add an
    // empty part, hence the check for at least two parts below.
    const QStringList pages = testing::pdfText(path).split(u'\f');
    ASSERT_GE(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Première page, élèves à l'école")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("pied")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Seconde page")));
    // Neither the paragraph nor the left part of the footer contains a digit, so the 2 can only
    // come from the page number.
    EXPECT_TRUE(pages[1].contains(u'2'));
}

TEST(DocumentFiles, RenderingPrintsTheAskedPagesOnly) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("page2.pdf"));
    {
        QPdfWriter writer(path);
        // The first and last page are counted from 1 and both are included: 2 to 2 is the second
        // page alone.
        ASSERT_TRUE(renderPages(twoPages(), writer, 2, 2));
    }
    EXPECT_EQ(testing::pdfPages(path), 1);
    const QString text = testing::pdfText(path);
    EXPECT_TRUE(text.contains(QStringLiteral("Seconde page")));
    EXPECT_FALSE(text.contains(QStringLiteral("Première")));
}

TEST(DocumentFiles, FileThatCannotBeWrittenIsNamedWithItsReason) {
    struct Case {
        const char* name;
        QString target;  // in the temporary folder
        QString reason;
    };
    const Case cases[] = {
        {"a folder bears the name", QStringLiteral("Rapport.pdf"), QStringLiteral("un dossier porte déjà ce nom")},
        {"the folder is missing", QStringLiteral("absent/Rapport.pdf"), QStringLiteral("le répertoire n'existe pas")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        // The folder is made in both cases: it stands in the way of the first target and is merely
        // present for the second, so one expected listing serves for both.
        ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Rapport.pdf")));
        const QString path = folder.filePath(c.target);
        // Both files are tried before the loop body runs, as the list is built first. The messages
        // must therefore hold for either format, and the listing below covers the leftovers of
        // both.
        for (const Status& status : {savePdf(twoPages(), path, QString()), saveRtf(twoPages(), path)}) {
            ASSERT_FALSE(status.ok());
            EXPECT_TRUE(status.message().startsWith(
                QStringLiteral("Le fichier %1 n'a pas pu être écrit").arg(QDir::toNativeSeparators(path))));
            EXPECT_TRUE(status.message().contains(c.reason)) << status.message().toStdString();
        }
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("Rapport.pdf")});
    }
}

TEST(DocumentFiles, ReplacesAnOlderFile) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Rapport.rtf"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // The word "ancien" is what the test looks for afterwards: it would be found if the new
    // content were added to the old.
    old.write("ancien contenu beaucoup plus long que rien");
    old.close();
    ASSERT_TRUE(saveRtf(twoPages(), path).ok());
    EXPECT_TRUE(testing::rtfText(path).contains(QStringLiteral("Seconde page")));
    EXPECT_FALSE(testing::rtfText(path).contains(QStringLiteral("ancien")));
}

// Both ways of writing a document, named for the traces.
struct Writer {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing; each builds
    // its document anew on every call.
    Status (*save)(const QString& path);
};
const Writer kWriters[] = {
    {"pdf", [](const QString& path) { return savePdf(twoPages(), path, QStringLiteral("Rapport")); }},
    {"rtf", [](const QString& path) { return saveRtf(twoPages(), path); }},
};

// A full disk: the file is not announced as written, the disk is named as
// what to check with the system's words, and the former file stays whole.
TEST(DocumentFiles, AFullDiskKeepsTheFormerFile) {
    for (const Writer& writer : kWriters) {
        SCOPED_TRACE(writer.name);
        QTemporaryDir folder;
        // The RTF writer gets this name too: the extension plays no part in what is checked here.
        const QString path = folder.filePath(QStringLiteral("Rapport.pdf"));
        ASSERT_TRUE(writeFile(path, "ancien rapport"));
        // Declared outside the block so that the result outlives the size limit, which must be
        // lifted before the checks go on.
        Status status;
        {
            // The limit of 200 bytes is reached while the document is being written, whereas the
            // former file, already in place, is not affected.
            FileSizeLimit fullDisk(200);
            ASSERT_TRUE(fullDisk.active());
            status = writer.save(path);
        }
        ASSERT_FALSE(status.ok());
        EXPECT_TRUE(status.message().startsWith(
            QStringLiteral("Le fichier %1 n'a pas pu être écrit : ").arg(QDir::toNativeSeparators(path))))
            << status.message().toStdString();
        EXPECT_TRUE(status.message().contains(QStringLiteral("place sur le disque"))) << status.message().toStdString();
        EXPECT_TRUE(status.message().contains(QStringLiteral("\nDétail technique : ")))
            << status.message().toStdString();
        EXPECT_EQ(readFile(path), "ancien rapport");
        // Hidden entries are included so that a partial file left beside the former one would be
        // seen.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList{QStringLiteral("Rapport.pdf")});
    }
}

// A symbolic link bearing the file's name is replaced by the new file; the
// file it points to, present or not, is never written.
TEST(DocumentFiles, ALinkBearingTheNameIsReplacedNotWrittenThrough) {
    for (const Writer& writer : kWriters) {
        for (const bool targetPresent : {true, false}) {
            SCOPED_TRACE(std::string(writer.name) + (targetPresent ? " link to a file" : " dangling link"));
            QTemporaryDir work;
            // The link's target lies in a folder of its own, so anything written through the link
            // shows up there, apart from the working folder.
            QTemporaryDir elsewhere;
            const QString target = elsewhere.filePath(QStringLiteral("précieux.txt"));
            if (targetPresent) {
                ASSERT_TRUE(writeFile(target, "précieux"));
            }
            const QString path = work.filePath(QStringLiteral("Rapport.pdf"));
            // The second argument is the link that gets created. With no target present it
            // dangles, and writing through it would create the missing file.
            ASSERT_TRUE(QFile::link(target, path));

            ASSERT_TRUE(writer.save(path).ok());

            // The link itself must be gone: a regular file has taken its name, and its content is
            // not that of the target.
            EXPECT_FALSE(QFileInfo(path).isSymLink());
            EXPECT_TRUE(QFileInfo(path).isFile());
            EXPECT_NE(readFile(path), "précieux");
            // For a dangling link the folder must stay empty; otherwise it holds the target alone,
            // whose content is compared next.
            EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::Files),
                      targetPresent ? QStringList{QStringLiteral("précieux.txt")} : QStringList());
            if (targetPresent) {
                EXPECT_EQ(readFile(target), "précieux");
            }
        }
    }
}

}  // namespace
}  // namespace kestrane::printing
