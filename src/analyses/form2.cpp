/*
 * Shows a chart in a dialog that stays twice as wide as it is high. The constructor sets the
 * largest size from the screen, and resizeEvent corrects the height and asks the picture source
 * for a new image at the corrected size.
 */
#include "analyses/form2.h"

#include <QLabel>
#include <QResizeEvent>
#include <QScreen>
#include <QVBoxLayout>

namespace kestrane::analyses {

namespace {

const QColor kBackground(0xC0, 0xC0, 0xC0);

}  // namespace

Form2::Form2(PictureSource picture, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      picture_(std::move(picture)) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Visualisation agrandie du graphique"));
    QPalette grey = palette();
    grey.setColor(QPalette::Window, kBackground);
    setPalette(grey);
    setAutoFillBackground(true);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    // Without this explicit minimum, the layout would not let the window become smaller than the
    // picture shown.
    Image1->setMinimumSize(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Image1);

    const QSize screen = screenSize();
    setMaximumSize(enlargedSize(screen));
    resize(enlargedSize(screen));
}

// A screen of 1920 x 1080 gives 1920 x 960; one of 1920 x 800 is too low for 960 and gives 1600 x
// 800.
QSize Form2::enlargedSize(QSize screen) {
    if (screen.width() / 2 <= screen.height()) {
        return QSize(screen.width(), screen.width() / 2);
    }
    return QSize(screen.height() * 2, screen.height());
}

QSize Form2::screenSize() const {
    const QScreen* shown = screen();
    return shown ? shown->availableGeometry().size() : QSize(800, 600);
}

void Form2::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    const QSize kept(event->size().width(), event->size().width() / 2);
    // Resizing brings a second event whose size already fits, so 1000 x 700 becomes 1000 x 500 and
    // the chart is drawn just once.
    if (event->size() != kept) {
        resize(kept);
        return;
    }
    if (picture_) {
        Image1->setPixmap(QPixmap::fromImage(picture_(kept)));
    }
}

QList<chartstate::DrawnText> Form2::drawnTexts() const {
    QList<chartstate::DrawnText> texts = texts_ ? texts_(Image1->size()) : QList<chartstate::DrawnText>();
    for (chartstate::DrawnText& text : texts) {
        text.place.translate(Image1->pos());
        text.room.translate(Image1->pos());
    }
    return texts;
}

}  // namespace kestrane::analyses
