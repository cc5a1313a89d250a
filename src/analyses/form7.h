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
};

}  // namespace kestrane::analyses
