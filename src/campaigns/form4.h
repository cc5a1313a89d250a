#pragma once

#include "platform/status.h"

#include <QDialog>

#include <functional>

class QLineEdit;

namespace kestrane::campaigns {

// Form4: the new campaign dialog "Nouvelle Campagne".
class Form4 : public QDialog {
    Q_OBJECT
public:
    struct Actions {
        // True when another campaign bears the label, compared without regard
        // to case; a failure when the campaigns cannot be read.
        std::function<Result<bool>(const QString& label)> labelTaken;
        // Creates the campaign; an empty text on success, else the error to show.
        std::function<QString(const QString& label)> create;
    };

    Form4(Actions actions, QWidget* parent = nullptr);

private:
    void valider();
    void abandonner();

    Actions actions_;
    QLineEdit* Text1 = nullptr;
};

}  // namespace kestrane::campaigns
