/*
 * Turns a list of button descriptions into named toolbar actions whose clicks report the button's
 * index.
 */
#include "widgets/toolbar_buttons.h"

#include <QAction>
#include <QToolBar>

namespace kestrane::widgets {

void addToolbarButtons(QToolBar& toolbar, const QString& name, std::span<const ToolbarButton> buttons,
                       const std::function<void(int index)>& clicked) {
    int previous = 0;
    for (const ToolbarButton& button : buttons) {
        // previous starts at 0, so indexes 1, 2, 4 put one separator before 4; a wider gap still
        // gives a single one.
        if (button.index != previous + 1) {
            toolbar.addSeparator();
        }
        previous = button.index;
        const QIcon icon =
            QIcon::fromTheme(QString::fromLatin1(button.icon), toolbar.style()->standardIcon(button.fallback));
        QAction* action = toolbar.addAction(icon, QString::fromUtf8(button.tooltip));
        action->setObjectName(QStringLiteral("%1_%2").arg(name).arg(button.index));
        action->setToolTip(QString::fromUtf8(button.tooltip));
        const int index = button.index;
        // The lambda holds copies, since it runs after this call has returned.
        QObject::connect(action, &QAction::triggered, &toolbar, [clicked, index] { clicked(index); });
    }
}

}  // namespace kestrane::widgets
