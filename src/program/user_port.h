#pragma once

#include "program/dialogs.h"

#include <QString>

namespace kestrane::program {

// The user as a command reaches it: the dialog calls (messages, questions,
// text asked, busy pointer) and the report line of the procedure running.
// The main window implements it; tests script it.
class UserPort : public Dialogs {
public:
    // Appends `line` to the report of the running procedure and lets other
    // events run.
    virtual void trace(const QString& line) = 0;
};

}  // namespace kestrane::program
