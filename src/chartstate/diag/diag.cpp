#include "chartstate/diag/diag.h"

#include "chartstate/chart_state_file.h"
#include "chartstate/diag/chart_scene.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace kestrane::chartstate {

namespace {

constexpr double kHundredthsMmPerInch = 2540.0;

}  // namespace

DIAG::DIAG(int index, QWidget* parent)
    : QWidget(parent), index_(index), scene_(std::make_unique<ChartScene>()) {
    scene_->rebuild(model_);
}

DIAG::~DIAG() = default;

void DIAG::setModel(const ChartModel& model) {
    model_ = model;
    extentFromSize();
    UpdateGraph();
}

bool DIAG::SerializeLoadFile(const QString& sFilename) {
    if (!chartstate::SerializeLoadFile(model_, sFilename)) {
        return false;
    }
    // A placed control keeps its size: its extent is that size, not the file's.
    extentFromSize();
    UpdateGraph();
    return true;
}

bool DIAG::SerializeSaveFile(const QString& sFilename) {
    return chartstate::SerializeSaveFile(model_, sFilename);
}

bool DIAG::DefineGroupDataSet(int dataSet, const QString& name, const QList<double>& x,
                              const QList<double>& y, int points, int groups) {
    return model_.DefineGroupDataSet(dataSet, name, x, y, points, groups);
}

qint32 DIAG::GPlotLineColor(int dataSet, int group) const {
    return model_.GPlotLineColor(dataSet, group);
}

bool DIAG::setGPlotLineColor(int dataSet, int group, qint32 colour) {
    return model_.setGPlotLineColor(dataSet, group, colour);
}

QString DIAG::SLegendStrings() const { return model_.SLegendStrings(); }

void DIAG::setSLegendStrings(const QString& texts) { model_.setSLegendStrings(texts); }

QString DIAG::TitleString(int title) const { return model_.TitleString(title); }

bool DIAG::setTitleString(int title, const QString& text) {
    return model_.setTitleString(title, text);
}

bool DIAG::AxisAutoAxis(int axis) const { return model_.AxisAutoAxis(axis); }

bool DIAG::setAxisAutoAxis(int axis, bool automatic) {
    return model_.setAxisAutoAxis(axis, automatic);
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

QSize DIAG::sizeHint() const {
    if (model_.extentWidth() <= 0 || model_.extentHeight() <= 0) {
        return QWidget::sizeHint();
    }
    return QSize(qRound(model_.extentWidth() * logicalDpiX() / kHundredthsMmPerInch),
                 qRound(model_.extentHeight() * logicalDpiY() / kHundredthsMmPerInch));
}

void DIAG::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    scene_->render(painter, QRectF(rect()));
}

void DIAG::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit Click(index_);
    }
}

void DIAG::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    extentFromSize();
}

void DIAG::extentFromSize() {
    if (!testAttribute(Qt::WA_Resized)) {
        return;
    }
    model_.setExtent(qRound(width() * kHundredthsMmPerInch / logicalDpiX()),
                     qRound(height() * kHundredthsMmPerInch / logicalDpiY()));
}

}  // namespace kestrane::chartstate
