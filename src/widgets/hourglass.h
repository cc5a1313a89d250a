#pragma once

namespace kestrane::widgets {

// Shows the busy pointer for as long as it lives; restored on every way out.
class Hourglass {
public:
    Hourglass();
    ~Hourglass();
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;
};

}  // namespace kestrane::widgets
