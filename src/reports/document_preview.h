#pragma once

#include "printing/document.h"

#include <QWidget>

class QLabel;
class QToolButton;

namespace kestrane::reports {

// The preview of a document: one page at a time, drawn as large as the
// widget allows, with arrows at its bottom left to turn the pages.
class DocumentPreview : public QWidget {
    Q_OBJECT
public:
    // `document` must outlive the preview; it is read again at each paint,
    // and setCurrentPage tells the preview that its pages changed.
    explicit DocumentPreview(const printing::Document& document, QWidget* parent = nullptr);

    // The page shown, from 1; 0 when the document has no page.
    int currentPage() const;
    // Shows page `number`, kept within the document's pages.
    void setCurrentPage(int number);
    int pageCount() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void updateArrows();
    QRectF pageArea() const;

    const printing::Document& document_;
    int page_ = 1;
    QToolButton* previous_ = nullptr;
    QToolButton* next_ = nullptr;
    QLabel* pageLabel_ = nullptr;
};

}  // namespace kestrane::reports
