#pragma once

#include <QStringList>

class QWidget;

namespace kestrane::driver {

// The texts a user cannot read whole among the visible controls under root
// (root included): a label narrower or, when it wraps, shorter than its text,
// a frame narrower than its title, a push button narrower than its caption, a
// combo box narrower than its current item or its open list narrower than one
// of its items, a tab narrower than its caption or out of its tab bar, a list
// column or grid column narrower than its header or one of its cells. Each
// entry names the control and the text.
QStringList cutTexts(QWidget* root);

// The cut texts of every visible window of the program, each entry after the
// name of its window.
QStringList cutTextsOfShownWindows();

}  // namespace kestrane::driver
