/*
 * Fills an exclusive button group with three radio buttons whose ids are the trimester numbers.
 */
#include "widgets/trimester_options.h"

#include "widgets/named.h"

#include <QBoxLayout>
#include <QRadioButton>

namespace kestrane::widgets {

TrimesterOptions::TrimesterOptions(QWidget* frame, QBoxLayout* layout) : QButtonGroup(frame) {
    for (int trimester = 1; trimester <= 3; ++trimester) {
        auto* option = named(new QRadioButton(QStringLiteral("Trimestre %1").arg(trimester), frame),
                             QStringLiteral("Option1_%1").arg(trimester - 1));
        addButton(option, trimester);
        layout->addWidget(option);
    }
}

// checkedId() is -1 while nothing is checked, which qMax turns into 0; this relies on the ids
// starting at 1.
int TrimesterOptions::chosen() const { return qMax(checkedId(), 0); }

}  // namespace kestrane::widgets
