/*
 * Keeps a report as list items and draws it line by line on a paged device. print() does the
 * layout for both the printer and the PDF file; the methods around it prepare the device and
 * report a failure as a message or a Status.
 */
#include "widgets/import_report_list.h"

#include "platform/file_replacement.h"
#include "widgets/message_box.h"
#include "widgets/mouse_pointer.h"

#include <QAbstractItemDelegate>
#include <QCoreApplication>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

namespace kestrane::widgets {

namespace {

constexpr int kPdfResolution = 600;

// Writes lines down the page, opening a new page when the next line no longer fits.
class LinePrinter {
public:
    // The painter must already be active on the device, because its font metrics give the line
    // height in that device's pixels. The page height is the area within the margins: A4 with
    // margins of 20 mm leaves 257 mm, about 6070 pixels at 600 dots per inch.
    LinePrinter(QPagedPaintDevice& printer, QPainter& painter)
        : printer_(printer),
          painter_(painter),
          height_(painter.fontMetrics().lineSpacing()),
          ascent_(painter.fontMetrics().ascent()),
          pageHeight_(printer.pageLayout().paintRectPixels(printer.logicalDpiY()).height()) {}

    void line(const QString& text) {
        // With a page of 1000 pixels and lines of 300, lines start at 0, 300 and 600; the next
        // would end at 1200 and opens a page. Testing y_ > 0 keeps a line taller than the page
        // from leaving a blank page before it.
        if (y_ > 0 && y_ + height_ > pageHeight_) {
            printer_.newPage();
            y_ = 0;
        }
        // drawText places the baseline, so the ascent is added to keep the text's top at y_.
        painter_.drawText(0, y_ + ascent_, text);
        y_ += height_;
    }

private:
    QPagedPaintDevice& printer_;
    QPainter& painter_;
    int height_;
    int ascent_;
    int pageHeight_;
    int y_ = 0;
};

}  // namespace

QString reportTitle(const QDate& today) {
    return QStringLiteral("COMPTE-RENDU D'IMPORTATION DU :  ") + today.toString(QStringLiteral("dd/MM/yyyy"));
}

// The date takes dashes here because a slash would separate folders in a path.
QString pdfFileName(const QDate& today) {
    return QStringLiteral("CompteRendu_") + today.toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(".pdf");
}

ImportReportList::ImportReportList(QWidget* parent) : QListWidget(parent) {
    setObjectName(QStringLiteral("List4"));
    setSortingEnabled(false);
    // The rule selects by object name, so a list renamed later loses this green.
    setStyleSheet(QStringLiteral("QListWidget#List4 { color: #008000; }"));
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSizeF(8.25);
    setFont(arial);
}

// Each line gets its size once, as the list would measure it: the list then
// lays out a long report without measuring every line again at each new one.
void ImportReportList::trace(const QString& chaine) {
    // Given the list as parent, the item is appended at its end and belongs to it.
    auto* line = new QListWidgetItem(chaine, this);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // The size is fixed with the present font; a font set later does not measure the earlier lines
    // again.
    line->setSizeHint(itemDelegate()->sizeHint(option, indexFromItem(line)));
    scrollToBottom();
    // Handlers run here before trace() returns, so a caller's state must be consistent at each
    // call.
    QCoreApplication::processEvents();
}

QStringList ImportReportList::lines() const {
    QStringList result;
    for (int row = 0; row < count(); ++row) {
        result.append(item(row)->text());
    }
    return result;
}

bool ImportReportList::print(QPagedPaintDevice& printer, const QDate& today) {
    QPainter painter;
    if (!painter.begin(&printer)) {
        return false;
    }
    LinePrinter out(printer, painter);
    out.line(reportTitle(today));
    out.line(QString(33, u'-'));
    out.line(QString());
    for (int row = 0; row < count(); ++row) {
        setCurrentRow(row);
        out.line(item(row)->text());
    }
    // Ending the painter by hand gives its result to the caller and completes the document while
    // the device still exists.
    return painter.end();
}

void ImportReportList::printOnDefaultPrinter(const QDate& today) {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        MsgBox(window(), QStringLiteral("Message"),
               QStringLiteral("Aucune imprimante n'est installée : le compte-rendu ne peut pas "
                              "être imprimé.\nLe bouton « Créer un fichier Acrobat Reader (.pdf) » "
                              "l'imprime dans un fichier."),
               MsgIcon::Exclamation);
        return;
    }
    QPrinter printer(info);
    printOn(printer, today);
}

void ImportReportList::printOn(QPrinter& printer, const QDate& today) {
    if (!print(printer, today)) {
        MsgBox(window(), QStringLiteral("Message"), QStringLiteral("L'impression du compte-rendu a échoué."),
               MsgIcon::Exclamation);
    }
}

Status ImportReportList::savePdf(const QString& path, const QDate& today) {
    // The writer lives only within the callback, on the device that replaceFile hands in, and
    // print()'s result is returned to replaceFile.
    return platform::replaceFile(path, [this, &today](QIODevice& file) {
        QPdfWriter writer(&file);
        writer.setResolution(kPdfResolution);
        // The sheet and margins a printer usually gives.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20),
                                         QPageLayout::Millimeter));
        writer.setTitle(reportTitle(today));
        writer.setCreator(QStringLiteral("Kestrane"));
        return print(writer, today);
    });
}

void ImportReportList::printToPdfFile(const QString& folder, const QDate& today) {
    const QString fileName = pdfFileName(today);
    Status saved;
    {
        // The inner block destroys the hourglass before either message opens.
        MousePointer hourglass(PointerShape::Hourglass);
        // The two are joined without a separator, so `folder` must end with one.
        saved = savePdf(folder + fileName, today);
    }
    if (saved) {
        MsgBox(window(), QStringLiteral("Message"),
               QStringLiteral("La création du fichier a réussi : ") + fileName +
                   QStringLiteral("\nIl se trouve dans le répertoire : ") + folder);
    } else {
        MsgBox(window(), QStringLiteral("Attention"),
               QStringLiteral("La création du fichier a échoué : ") + fileName + u'\n' + saved.message(),
               MsgIcon::Exclamation);
    }
}

}  // namespace kestrane::widgets
