#pragma once

#include "exchange/ftp_errors.h"
#include "exchange/ftp_flags.h"

#include <QPixmap>
#include <QWidget>

class QLabel;
class QTimer;

namespace kestrane::exchange {

class FtpSession;

// The three-step transfer pictogram of the exchange dialogs: three pictures
// side by side with a caption under them, and the timer Timer1 that makes
// the step under way (phase_transfert 1, 2 or 3) blink every 500 ms. The off
// and on pictures of each step are held by hidden image controls.
class TransferPictogram : public QWidget {
    Q_OBJECT
public:
    // The layout of `window` (Form5, Form6 or Form9).
    TransferPictogram(FtpWindow window, FtpFlags& flags, QWidget* parent = nullptr);

    // Starts the blinking of the current phase; the procedures set the phase first.
    void start();
    // True while Timer1 runs.
    bool running() const;
    // One tick of Timer1: the blink toggle flips and the pictures follow the
    // phase; any phase outside 1 to 3 shows the three off pictures and stops
    // the timer.
    void tick();
    // Waits, letting other events run, until Timer1 has stopped (one tick at
    // most once the phase is 0).
    void waitUntilStopped();

    // The label that also blinks in step 3 (Label7 of the update dialog).
    void setBlinkingLabel(QLabel* label) { blinkingLabel_ = label; }
    bool blinkToggle() const { return blink_; }

private:
    struct Step {
        QLabel* picture;
        QPixmap off;
        QPixmap on;
    };
    void show(Step& step, bool on);

    FtpFlags& flags_;
    QTimer* Timer1 = nullptr;
    Step steps_[3];
    QLabel* blinkingLabel_ = nullptr;
    bool blink_ = false;
};

// The closing of an exchange dialog: the phase goes to 0, a pending wait of
// `session` ends with false, an open connection ends with QUIT, and the
// pictogram goes out, letting other events run until its timer has stopped.
void fermeTransfert(FtpSession& session, TransferPictogram& pictogram);

}  // namespace kestrane::exchange
