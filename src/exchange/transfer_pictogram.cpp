/*
 * Shows the step a transfer has reached as three lamps driven by a timer. The phase is read from
 * the shared FtpFlags at each tick, so a change of phase shows at the next tick without a call to
 * the pictogram. The timer stops itself on finding a phase outside 1 to 3, and waitUntilStopped
 * waits for that. The phase therefore has to be set before start and brought out of that range
 * before the wait.
 */
#include "exchange/transfer_pictogram.h"

#include "exchange/ftp_session.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>

namespace kestrane::exchange {

namespace {

constexpr int kTickMilliseconds = 500;
constexpr int kPictureSize = 32;

// A round lamp: grey when off, in the step's colour when on.
QPixmap lamp(const QColor& colour) {
    QPixmap pixmap(kPictureSize, kPictureSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::darkGray, 2));
    painter.setBrush(colour);
    // The circle spans 3 to 29 of the 32 pixels, which leaves room for the 2-pixel outline.
    painter.drawEllipse(3, 3, kPictureSize - 6, kPictureSize - 6);
    return pixmap;
}

// The visible picture's name and its off/on image controls, left to right.
struct StepNames {
    const char* picture;
    const char* images;
};

}  // namespace

TransferPictogram::TransferPictogram(FtpWindow window, FtpFlags& flags, QWidget* parent)
    : QWidget(parent), flags_(flags), Timer1(new QTimer(this)) {
    // Form5 shows the first two steps in the other order: the control names are swapped here and
    // the caption below follows, while the phases still light the lamps from left to right.
    const bool exportDialog = window == FtpWindow::Form5;
    const StepNames names[3] = {
        exportDialog ? StepNames{"Image2", "Image5"} : StepNames{"Image1", "Image4"},
        exportDialog ? StepNames{"Image1", "Image4"} : StepNames{"Image2", "Image5"},
        {"Image3", "Image6"},
    };
    const QColor colours[3] = {QColor(0, 120, 215), QColor(255, 170, 0), QColor(0, 160, 60)};
    auto* layout = new QGridLayout(this);
    for (int i = 0; i < 3; ++i) {
        Step& step = steps_[i];
        step.off = lamp(Qt::lightGray);
        step.on = lamp(colours[i]);
        for (int state = 0; state < 2; ++state) {
            auto* image = new QLabel(this);
            // The suffix is the state: "Image4_0" is the off picture and "Image4_1" the on
            // picture.
            image->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(names[i].images)).arg(state));
            image->setPixmap(state == 0 ? step.off : step.on);
            image->hide();
        }
        step.picture = new QLabel(this);
        step.picture->setObjectName(QLatin1String(names[i].picture));
        step.picture->setPixmap(step.off);
        layout->addWidget(step.picture, 0, i, Qt::AlignCenter);
    }
    auto* caption = new QLabel(
        exportDialog ? QStringLiteral("Param. Connexion  Transfert") : QStringLiteral("Connexion   Param.  Transfert"),
        this);
    layout->addWidget(caption, 1, 0, 1, 3, Qt::AlignCenter);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(kTickMilliseconds);
    connect(Timer1, &QTimer::timeout, this, &TransferPictogram::tick);
}

void TransferPictogram::start() { Timer1->start(); }

bool TransferPictogram::running() const { return Timer1->isActive(); }

void TransferPictogram::show(Step& step, bool on) { step.picture->setPixmap(on ? step.on : step.off); }

void TransferPictogram::tick() {
    // Flipped before it is used, so the first tick after construction lights the lamp.
    blink_ = !blink_;
    switch (flags_.phase_transfert) {
    case 1:
        show(steps_[0], blink_);
        break;
    case 2:
        // The last tick of phase 1 may have left this lamp dark, so it is lit again rather than
        // left as it was.
        show(steps_[0], true);
        show(steps_[1], blink_);
        break;
    case 3:
        show(steps_[1], true);
        show(steps_[2], blink_);
        if (blinkingLabel_) {
            blinkingLabel_->setText(blink_ ? QStringLiteral("Téléchargement. . .")
                                           : QStringLiteral("Téléchargement . ."));
        }
        break;
    default:
        for (Step& step : steps_) {
            show(step, false);
        }
        Timer1->stop();
        break;
    }
}

void TransferPictogram::waitUntilStopped() {
    // Sleeps until some event arrives, the timer's own tick included, then looks again. Handlers
    // of other events run meanwhile, and the loop goes on for as long as the phase stays within 1
    // to 3.
    while (Timer1->isActive()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

void fermeTransfert(FtpSession& session, TransferPictogram& pictogram) {
    // Has to come before the wait, which ends only once a tick finds no phase under way.
    static_cast<void>(session.fermeture());  // whether a connection was open changes nothing here
    pictogram.waitUntilStopped();
}

}  // namespace kestrane::exchange
