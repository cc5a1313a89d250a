/*
 * Keeps the successive texts of named controls in one map shared by the whole process.
 * startRecordingTexts samples the text at once and then from a timer; expectRecordedTexts takes
 * the entry out, samples a last time and compares, which ends the recording whether or not the
 * texts match.
 */
#include "text_recording.h"

#include "controls.h"

#include <QCoreApplication>
#include <QMap>
#include <QPointer>
#include <QTimer>

namespace kestrane::driver {

namespace {

struct Recording {
    QPointer<QObject> control;
    QStringList texts;
    QPointer<QTimer> timer;  // owned by the application, which may end first
};

QMap<QString, Recording>& recordings() {
    static QMap<QString, Recording> running;
    return running;
}

void record(Recording& recording) {
    if (!recording.control) {
        return;
    }
    const QString text = controlText(recording.control);
    // Only neighbouring repeats are dropped: A, A, B, A is kept as A, B, A.
    if (recording.texts.isEmpty() || recording.texts.last() != text) {
        recording.texts << text;
    }
}

}  // namespace

bool startRecordingTexts(const QString& name, QString& error) {
    QObject* control = findControl(name);
    if (!control) {
        error = QStringLiteral("no visible control named %1").arg(name);
        return false;
    }
    Recording& recording = recordings()[name];
    // Starting again under the same name discards the earlier texts, and the old timer must not go
    // on sampling.
    delete recording.timer;
    recording = Recording{control, {}, new QTimer(QCoreApplication::instance())};
    record(recording);
    // A timer of no interval runs at every pass of the event loop.
    recording.timer->setInterval(0);
    QObject::connect(recording.timer, &QTimer::timeout, [name] { record(recordings()[name]); });
    recording.timer->start();
    return true;
}

bool expectRecordedTexts(const QString& name, const QStringList& expected, QString& error) {
    if (!recordings().contains(name)) {
        error = QStringLiteral("the texts of %1 are not being recorded (record-texts)").arg(name);
        return false;
    }
    Recording recording = recordings().take(name);
    record(recording);
    // A timer left running would put an empty entry for the name back into the map at its next
    // tick.
    delete recording.timer;
    if (recording.texts == expected) {
        return true;
    }
    error = QStringLiteral("%1 showed \"%2\"").arg(name, recording.texts.join(QStringLiteral("\", \"")));
    return false;
}

}  // namespace kestrane::driver
