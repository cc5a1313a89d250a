#pragma once

#include "program/dialogs.h"

#include <QString>

namespace kestrane::program {

// The user as a command reaches it: the dialog calls (messages, questions,
// text asked, busy pointer), failures told with the error icon, and the
// report line of the procedure running. The main window implements it; tests
// script it.
class UserPort : public Dialogs {
public:
    // Shows `text` under `title` with the error icon and a single OK button,
    // and waits for it.
    virtual void failure(const QString& title, const QString& text) = 0;
    // Appends `line` to the report of the running procedure and lets other
    // events run.
    virtual void trace(const QString& line) = 0;
};

}  // namespace kestrane::program
