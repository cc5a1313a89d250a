#pragma once

#include <QString>

namespace kestrane::widgets {

// `control` with `name` as its object name, the control name by which the
// window's procedures, tests and scenarios find it.
template <typename T>
T* named(T* control, const QString& name) {
    control->setObjectName(name);
    return control;
}

}  // namespace kestrane::widgets
