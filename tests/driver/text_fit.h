#pragma once

#include <QStringList>

class QWidget;

namespace kestrane::driver {

// Whether a window's title bar cannot show its whole title: its width is
// below the title in a bold title font (a quarter wider than the dialog's)
// beside the bar's icon and three buttons.
bool windowTitleCut(const QWidget* window);

// The texts a user cannot read whole among the visible controls under root
// (root included): the title of root when it is a window, a label narrower or, when it wraps, shorter than its text,
// a frame narrower than its title, a push button narrower than its caption, a
// combo box narrower than its current item or its open list narrower than one
// of its items, a tab narrower than its caption or out of its tab bar, a list
// column or grid column narrower than its header or one of its cells, a text
// that a chart or graph drew (as they tell it: shortened, out of its room or
// out of the control; the enlarged chart window's picture included). Each
// entry names the control and the text.
QStringList cutTexts(QWidget* root);

// The cut texts of every visible window of the program, each entry after the
// name of its window.
QStringList cutTextsOfShownWindows();

}  // namespace kestrane::driver
