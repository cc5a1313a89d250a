/*
 * Shows the field's value in its label, as text from platform::displayText.
 */
#include "widgets/bound_label.h"

#include "platform/common_helpers.h"

#include <QLabel>

namespace kestrane::widgets {

void BoundLabel::showValue(const QVariant& value) { label_->setText(platform::displayText(value)); }

}  // namespace kestrane::widgets
