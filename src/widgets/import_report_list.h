#pragma once

#include "platform/status.h"

#include <QDate>
#include <QListWidget>
#include <QStringList>

class QPagedPaintDevice;
class QPrinter;

namespace kestrane::widgets {

// An import report: the running log of an import, a merge or an export, whose
// lines are only ever appended. It is made as the main window's report List4,
// green in Arial 8.25; a dialog that shows its own report renames it and
// gives it its own look.
class ImportReportList : public QListWidget {
    Q_OBJECT
public:
    explicit ImportReportList(QWidget* parent = nullptr);

    // Appends `chaine` as the last line, then lets pending events run so that
    // the window follows a long procedure.
    void trace(const QString& chaine);

    QStringList lines() const;

    // Prints the title with `today`, a dash line, an empty line, then every
    // line, one per printed line, starting a new page when one is full. The
    // last line is selected afterwards. False when the printer (or the
    // document) cannot start.
    bool print(QPagedPaintDevice& printer, const QDate& today);

    // Prints the report as print() does into the PDF file `path`, which is
    // replaced only once the new file is whole.
    [[nodiscard]] Status savePdf(const QString& path, const QDate& today);

    // Prints the report of `today` into the PDF file pdfFileName(today) of
    // `folder`, and tells the user where it is, or why it could not be written.
    void printToPdfFile(const QString& folder, const QDate& today);

    // Prints on the default printer; a missing or failing printer is told to
    // the user in a message, never fatal.
    void printOnDefaultPrinter(const QDate& today);

    // Prints on `printer`; a printer that fails is told to the user in a
    // message, never fatal.
    void printOn(QPrinter& printer, const QDate& today);
};

// The title line of the printed report.
QString reportTitle(const QDate& today);

// The name of the PDF file of the report printed on `today`
// ("CompteRendu_05-12-2005.pdf").
QString pdfFileName(const QDate& today);

}  // namespace kestrane::widgets
