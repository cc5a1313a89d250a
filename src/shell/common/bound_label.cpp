/*
 * Shows a bound field's value in the label, as text made by displayText.
 */
#include "shell/common/bound_label.h"

#include "platform/common_helpers.h"

#include <QLabel>

namespace kestrane::shell {

void BoundLabel::showValue(const QVariant& value) {
    label_->setText(platform::displayText(value));
}

}  // namespace kestrane::shell
