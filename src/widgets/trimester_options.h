#pragma once

#include <QButtonGroup>

class QBoxLayout;

namespace kestrane::widgets {

// The exclusive trimester options "Trimestre 1" to "Trimestre 3" of a
// dialog's trimester frame, named Option1_0 to Option1_2, made in `frame` and
// added to `layout` in that order. None is chosen at first.
class TrimesterOptions : public QButtonGroup {
public:
    TrimesterOptions(QWidget* frame, QBoxLayout* layout);

    // The chosen trimester, 1 to 3; 0 while none is chosen.
    int chosen() const;
};

}  // namespace kestrane::widgets
