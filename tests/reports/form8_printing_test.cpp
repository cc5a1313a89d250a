#include "document_readers.h"
#include "reports/form8.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

namespace kestrane::reports {
namespace {

// What the print dialog showed when it opened.
struct DialogShown {
    int from = 0;
    int to = 0;
};

// The preview of a three-page document, printed through the print dialog on
// the one printer the machine offers without a print server: Qt's printing
// to a PDF file. The dialog is answered as a user does: the file's name
// typed, then accepted or cancelled; every message box is answered OK and
// remembered.
class Form8Printing : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(QPrinterInfo::availablePrinters().isEmpty()) << "the tests must not reach a real printer";
        form_ = std::make_unique<Form8>(dir_.path() + u'/', QStringLiteral("Essai"), printing::kA4Twips);
        QObject::connect(&answerer_, &QTimer::timeout, [this] { answerModal(); });
        answerer_.start(20);
    }

    void build(printing::Orientation orientation) {
        printing::Printer& printer = form_->VSPrinter1();
        printer.setOrientation(orientation);
        printer.Action(printing::DocumentAction::StartDoc);
        printer.Paragraph(QStringLiteral("Page un"));
        printer.Action(printing::DocumentAction::NewPage);
        printer.Paragraph(QStringLiteral("Page deux"));
        printer.Action(printing::DocumentAction::NewPage);
        printer.Paragraph(QStringLiteral("Page trois"));
        printer.Action(printing::DocumentAction::EndDoc);
        form_->showPage(1);
    }

    // Clicks toolbar button `index`; the print dialog it opens prints into
    // `file` (accepted) or is cancelled (`file` empty).
    DialogShown print(int index, const QString& file) {
        DialogShown shown;
        onPrintDialog_ = [this, &shown, file](QPrintDialog& dialog) {
            auto* from = dialog.findChild<QSpinBox*>(QStringLiteral("from"));
            auto* to = dialog.findChild<QSpinBox*>(QStringLiteral("to"));
            auto* fileName = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
            if (!from || !to || !fileName) {
                messages_ << QStringLiteral("print dialog without its page range or file name");
                dialog.reject();
                return;
            }
            shown.from = from->value();
            shown.to = to->value();
            if (file.isEmpty()) {
                dialog.reject();
                return;
            }
            fileName->setText(file);
            dialog.accept();
        };
        form_->findChild<QAction*>(QStringLiteral("Toolbar1_%1").arg(index))->trigger();
        onPrintDialog_ = nullptr;
        return shown;
    }

    QString path(const QString& name) const { return dir_.filePath(name); }
    Form8& form() { return *form_; }

    QStringList messages_;

private:
    void answerModal() {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<QPrintDialog*>(modal)) {
            const auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
            const QString printer = printers ? printers->currentText() : QString();
            if (printer != QStringLiteral("Print to File (PDF)")) {
                messages_ << QStringLiteral("print dialog on the printer ") + printer;
                dialog->reject();
            } else if (onPrintDialog_) {
                onPrintDialog_(*dialog);
            } else {
                messages_ << QStringLiteral("unexpected print dialog");
                dialog->reject();
            }
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            messages_ << box->windowTitle() + u'|' + box->text();
            box->buttons().first()->click();
        }
    }

    QTemporaryDir dir_;
    std::unique_ptr<Form8> form_;
    QTimer answerer_;
    std::function<void(QPrintDialog&)> onPrintDialog_;
};

TEST_F(Form8Printing, PrintsTheWholeDocumentOrThePageShown) {
    build(printing::Orientation::Portrait);
    const DialogShown whole = print(1, path("rapport.pdf"));
    EXPECT_EQ(whole.from, 1);
    EXPECT_EQ(whole.to, 3);
    EXPECT_EQ(printing::testing::pdfPages(path("rapport.pdf")), 3);
    EXPECT_EQ(printing::testing::pdfText(path("rapport.pdf")).simplified(),
              QStringLiteral("Page un Page deux Page trois"));
    const QSizeF portrait = printing::testing::pdfPageSize(path("rapport.pdf"));
    EXPECT_LT(portrait.width(), portrait.height());

    form().showPage(2);
    const DialogShown current = print(2, path("page.pdf"));
    EXPECT_EQ(current.from, 2);
    EXPECT_EQ(current.to, 2);
    EXPECT_EQ(printing::testing::pdfPages(path("page.pdf")), 1);
    EXPECT_EQ(printing::testing::pdfText(path("page.pdf")).simplified(), QStringLiteral("Page deux"));
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join(u'\n').toStdString();
}

// The flat-sort page is laid out across the sheet: it is printed so.
TEST_F(Form8Printing, LandscapeDocumentIsPrintedAcross) {
    build(printing::Orientation::Landscape);
    print(1, path("tri.pdf"));
    const QSizeF size = printing::testing::pdfPageSize(path("tri.pdf"));
    EXPECT_GT(size.width(), size.height());
    EXPECT_EQ(printing::testing::pdfPages(path("tri.pdf")), 3);
}

TEST_F(Form8Printing, CancellingTheDialogPrintsNothing) {
    build(printing::Orientation::Portrait);
    print(1, QString());
    print(2, QString());
    EXPECT_TRUE(QDir(path("")).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join(u'\n').toStdString();
}

// A printer that cannot take the document (here a file in a missing folder)
// is told, and the preview stays open.
TEST_F(Form8Printing, FailingPrinterIsTold) {
    build(printing::Orientation::Portrait);
    form().show();
    print(1, path("absent/rapport.pdf"));
    EXPECT_EQ(messages_, QStringList{QStringLiteral(
                             "Attention|L'impression n'a pas pu être faite : l'imprimante n'est pas disponible.")});
    EXPECT_FALSE(QFileInfo::exists(path("absent/rapport.pdf")));
    EXPECT_TRUE(form().isVisible());
}

}  // namespace
}  // namespace kestrane::reports
