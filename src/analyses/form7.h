#pragma once

#include <QWidget>

namespace kestrane::analyses {

// Form7: the help window "Aide" of the flat sorts, a fixed tool window shown
// beside the main window, without owner.
class Form7 : public QWidget {
    Q_OBJECT
public:
    explicit Form7(QWidget* parent = nullptr);

    // The help texts, in the order they are shown.
    static QStringList helpTexts();

    // Where a help window of `size` opens beside the window framed by `owner`:
    // at its right, else at its left, else over its right edge, the same
    // height as its top; always wholly within `screen`, the screen's
    // available area.
    static QPoint placeBeside(const QRect& owner, QSize size, const QRect& screen);
};

}  // namespace kestrane::analyses
