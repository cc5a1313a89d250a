/*
 * Keeps a chart model beside a scene built from it, and shows that scene on screen, as an image,
 * on the clipboard or as a list of texts. The scene does not follow the model by itself: after a
 * change through model() the old drawing stays until UpdateGraph rebuilds it. A resize goes the
 * other way and writes the new size into the model as its extent, which a save then stores.
 */
#include "chartstate/diag/diag.h"

#include "chartstate/chart_state_file.h"
#include "chartstate/diag/chart_scene.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace kestrane::chartstate {

namespace {

constexpr double kHundredthsMmPerInch = 2540.0;
// Extents beyond a metre are not taken as a size; 50 x 30 mm stands in.
constexpr qint32 kMaxExtent = 100000;
constexpr qint32 kFallbackWidth = 5000;
constexpr qint32 kFallbackHeight = 3000;

}  // namespace

DIAG::DIAG(int index, QWidget* parent) : QWidget(parent), index_(index), scene_(std::make_unique<ChartScene>()) {
    scene_->rebuild(model_);
}

DIAG::~DIAG() = default;

void DIAG::setModel(const ChartModel& model) {
    model_ = model;
    extentFromSize();
    UpdateGraph();
}

Status DIAG::SerializeLoadFile(const QString& sFilename) {
    // On failure the scene stays as last built and no repaint is asked for.
    if (Status loaded = chartstate::SerializeLoadFile(model_, sFilename); !loaded) {
        return loaded;
    }
    // A placed control keeps its size: its extent is that size, not the file's.
    extentFromSize();
    UpdateGraph();
    return Status::success();
}

Status DIAG::SerializeSaveFile(const QString& sFilename) const {
    return chartstate::SerializeSaveFile(model_, sFilename);
}

void DIAG::UpdateGraph() {
    scene_->rebuild(model_);
    update();
}

bool DIAG::CopyToClipboard() const {
    const QImage picture = renderImage();
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (picture.isNull() || clipboard == nullptr) {
        return false;
    }
    clipboard->setImage(picture);
    return true;
}

QImage DIAG::renderImage(QSize size) const {
    // A QSize is empty when either side is zero or less, so 0 x 200 also means the control's own
    // size.
    const QSize target = size.isEmpty() ? this->size() : size;
    if (target.isEmpty()) {
        return QImage();
    }
    QImage image(target, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    scene_->render(painter, QRectF(QPointF(0, 0), QSizeF(target)));
    return image;
}

QImage DIAG::enlargedImage(QSize size) const {
    if (size.isEmpty()) {
        return QImage();
    }
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    scene_->render(painter, QRectF(QPointF(0, 0), QSizeF(size)), enlargement(size));
    return image;
}

QList<DrawnText> DIAG::enlargedTexts(QSize size) const {
    return size.isEmpty() ? QList<DrawnText>() : scene_->drawnTexts(QSizeF(size), enlargement(size));
}

// Takes the smaller of the two ratios, so that the scale outgrows neither direction: a 400 x 300
// control drawn at 1000 x 600 gives min(2.5, 2.0) = 2. A control with no size yet is measured by
// its size hint.
double DIAG::enlargement(QSize size) const {
    const QSize own = this->size().isEmpty() ? sizeHint() : this->size();
    if (own.isEmpty()) {
        return 1.0;
    }
    return std::min(double(size.width()) / own.width(), double(size.height()) / own.height());
}

const ChartContent& DIAG::content() const { return scene_->content(); }

QList<DrawnText> DIAG::drawnTexts(QSize size) const {
    return scene_->drawnTexts(QSizeF(size.isEmpty() ? this->size() : size));
}

QSize DIAG::sizeHint() const {
    // One extent out of range discards both, so width and height come from the same pair. At 96
    // dpi an extent of 4471 x 2805 gives 169 x 106 pixels.
    const bool usable = model_.extentWidth() > 0 && model_.extentHeight() > 0 && model_.extentWidth() <= kMaxExtent &&
                        model_.extentHeight() <= kMaxExtent;
    const qint32 width = usable ? model_.extentWidth() : kFallbackWidth;
    const qint32 height = usable ? model_.extentHeight() : kFallbackHeight;
    return QSize(qRound(width * logicalDpiX() / kHundredthsMmPerInch),
                 qRound(height * logicalDpiY() / kHundredthsMmPerInch));
}

void DIAG::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    scene_->render(painter, QRectF(rect()));
}

void DIAG::mouseReleaseEvent(QMouseEvent* event) {
    // Qt sends the release to the widget that was pressed even when the pointer has left it; such
    // a release is no click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit Click(index_);
    }
}

void DIAG::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    extentFromSize();
}

void DIAG::extentFromSize() {
    // Qt sets this attribute once the widget has been given a size explicitly; until then the
    // model's own extent stands and feeds sizeHint.
    if (!testAttribute(Qt::WA_Resized)) {
        return;
    }
    model_.setExtent(qRound(width() * kHundredthsMmPerInch / logicalDpiX()),
                     qRound(height() * kHundredthsMmPerInch / logicalDpiY()));
}

}  // namespace kestrane::chartstate
