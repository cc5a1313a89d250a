#pragma once

#include "import/descriptor.h"

#include <array>

namespace kestrane::import {

// The schools the user chose among the lines of an export set.
struct SchoolChoice {
    std::array<bool, kDescriptorEntries + 1> ecoles_choisies{};  // entries 1..50: line k was selected
};

}  // namespace kestrane::import
