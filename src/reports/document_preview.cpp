/*
 * Draws one page of a document at a time, scaled to fit the widget, above two arrows and a page
 * label. The document is held by reference and its pages are counted anew at each call, so the
 * stored page number is clamped again whenever it is read. Page turns go through setCurrentPage,
 * which refreshes the arrows and asks for a repaint.
 */
#include "reports/document_preview.h"

#include "printing/page_painter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrane::reports {

namespace {

constexpr int kPagePadding = 12;
const QColor kBackground(0x80, 0x80, 0x80);

QToolButton* arrow(Qt::ArrowType type, const QString& name, const QString& tip, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setArrowType(type);
    button->setObjectName(name);
    button->setToolTip(tip);
    return button;
}

}  // namespace

DocumentPreview::DocumentPreview(const printing::Document& document, QWidget* parent)
    : QWidget(parent), document_(document) {
    setObjectName(QStringLiteral("VSPrinter1"));
    previous_ = arrow(Qt::LeftArrow, QStringLiteral("PagePrecedente"), QStringLiteral("Page précédente"), this);
    next_ = arrow(Qt::RightArrow, QStringLiteral("PageSuivante"), QStringLiteral("Page suivante"), this);
    pageLabel_ = new QLabel(this);
    pageLabel_->setObjectName(QStringLiteral("PageAffichee"));
    pageLabel_->setStyleSheet(QStringLiteral("QLabel { color: white; }"));
    connect(previous_, &QToolButton::clicked, this, [this] { setCurrentPage(page_ - 1); });
    connect(next_, &QToolButton::clicked, this, [this] { setCurrentPage(page_ + 1); });

    auto* arrows = new QHBoxLayout;
    arrows->addWidget(previous_);
    arrows->addWidget(next_);
    arrows->addWidget(pageLabel_);
    arrows->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    // The stretch pushes the arrows to the bottom; the room above holds no widget, as paintEvent
    // draws the page there.
    layout->addStretch(1);
    layout->addLayout(arrows);
    updateArrows();
}

int DocumentPreview::pageCount() const { return static_cast<int>(document_.pages.size()); }

int DocumentPreview::currentPage() const { return pageCount() == 0 ? 0 : std::clamp(page_, 1, pageCount()); }

void DocumentPreview::setCurrentPage(int number) {
    // The upper bound is at least 1 because std::clamp needs ordered bounds. Without pages page_
    // stays 1, so the first page shows once there is one.
    page_ = std::clamp(number, 1, std::max(1, pageCount()));
    updateArrows();
    update();
}

void DocumentPreview::updateArrows() {
    previous_->setEnabled(currentPage() > 1);
    next_->setEnabled(currentPage() < pageCount());
    pageLabel_->setText(pageCount() == 0 ? QString()
                                         : QStringLiteral("Page %1 / %2").arg(currentPage()).arg(pageCount()));
}

QRectF DocumentPreview::pageArea() const {
    const QSizeF page = document_.pageSize();
    const QRectF room = QRectF(rect()).adjusted(kPagePadding, kPagePadding, -kPagePadding,
                                                -kPagePadding - previous_->sizeHint().height());
    // The smaller ratio lets the whole page fit: a room of 600 by 800 and a page of 12000 by 20000
    // give 0.05 and 0.04, so the page is shown 480 by 800. The floor of 0 covers a widget smaller
    // than its padding.
    const double scale = std::max(0.0, std::min(room.width() / page.width(), room.height() / page.height()));
    const QSizeF shown = page * scale;
    return QRectF(room.center() - QPointF(shown.width() / 2, shown.height() / 2), shown);
}

void DocumentPreview::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), kBackground);
    if (currentPage() == 0) {
        return;
    }
    const QRectF area = pageArea();
    // The shadow and the white sheet are in widget pixels, so they are drawn before the painter is
    // scaled to page units.
    painter.fillRect(area.translated(3, 3), Qt::black);
    painter.fillRect(area, Qt::white);
    painter.translate(area.topLeft());
    painter.scale(area.width() / document_.pageSize().width(), area.height() / document_.pageSize().height());
    // Keeps content that runs past the page edge off the grey background.
    painter.setClipRect(QRectF(QPointF(0, 0), document_.pageSize()));
    printing::paintPage(painter, document_, static_cast<std::size_t>(currentPage() - 1));
}

}  // namespace kestrane::reports
