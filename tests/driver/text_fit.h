#pragma once

#include <QStringList>

class QWidget;

namespace kestrane::driver {

// The texts a user cannot read whole among the visible controls under root
// (root included): a label narrower or, when it wraps, shorter than its text,
// a frame narrower than its title, a list column narrower than its header or
// one of its items. Each entry names the control and the text.
QStringList cutTexts(QWidget* root);

}  // namespace kestrane::driver
