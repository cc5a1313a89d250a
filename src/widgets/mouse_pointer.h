#pragma once

namespace kestrane::widgets {

// The shapes the mouse pointer takes while the program works.
enum class PointerShape {
    // A long procedure of the main window or of one of its panes.
    Hourglass,
    // A long exchange with the server, whose dialog still answers its
    // abandon button.
    ArrowWithHourglass,
    // The default arrow over either of them while a message is shown.
    Arrow,
};

// Shows `shape` as the mouse pointer for as long as it lives, over any
// pointer shown before, which comes back on every way out. Pointers nest:
// each one gives back the pointer that was shown when it began.
class MousePointer {
public:
    explicit MousePointer(PointerShape shape);
    ~MousePointer();
    MousePointer(const MousePointer&) = delete;
    MousePointer& operator=(const MousePointer&) = delete;
};

}  // namespace kestrane::widgets
