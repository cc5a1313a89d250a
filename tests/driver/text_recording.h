#pragma once

#include <QString>
#include <QStringList>

namespace kestrane::driver {

// record-texts NAME: from this step on, the texts the control NAME shows,
// looked at each time the event loop runs (the program's own passes during a
// long procedure included), each change kept once, starting with its text at
// this step.
bool startRecordingTexts(const QString& name, QString& error);

// expect-recorded NAME TEXT…: the texts recorded for NAME are exactly these,
// in order, its text now included; the recording ends.
bool expectRecordedTexts(const QString& name, const QStringList& expected, QString& error);

}  // namespace kestrane::driver
