#pragma once

#include <QStyle>

#include <functional>
#include <span>

class QToolBar;

namespace kestrane::widgets {

// A button of a toolbar, by its index among the toolbar's buttons (the
// indexes left out are separators), with its tip and the theme icon it shows
// (`fallback` where the theme has none).
struct ToolbarButton {
    int index;
    const char* tooltip;
    const char* icon;
    QStyle::StandardPixmap fallback;
};

// Adds `buttons` to `toolbar` in order, a separator where an index is
// skipped; each action is named `name`_index and calls `clicked` with its index.
void addToolbarButtons(QToolBar& toolbar, const QString& name, std::span<const ToolbarButton> buttons,
                       const std::function<void(int index)>& clicked);

}  // namespace kestrane::widgets
