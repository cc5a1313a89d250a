#pragma once

#include <QString>

#include <optional>

namespace kestrane::program {

// The dialog calls a procedure makes while it runs: messages, Yes/No
// questions, a line of text asked for and the busy pointer. The main window
// implements them with real message and input boxes; tests script them.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // Shows `text` under `title` with a single OK button and waits for it.
    virtual void message(const QString& title, const QString& text) = 0;
    // Asks `text` under `title` with Yes and No buttons; true for Yes.
    virtual bool question(const QString& title, const QString& text) = 0;
    // Asks for one line of text under `title` with `prompt`; nullopt when the
    // user cancels.
    virtual std::optional<QString> askText(const QString& title, const QString& prompt) = 0;
    // Shows the busy pointer (true) or takes back one showing of it (false);
    // showings nest, the pointer comes back when the last one is taken back.
    virtual void setBusy(bool busy) = 0;
};

// Shows the busy pointer through `dialogs` for as long as it lives; restored
// on every way out.
class BusyPointer {
public:
    explicit BusyPointer(Dialogs& dialogs) : dialogs_(dialogs) { dialogs_.setBusy(true); }
    ~BusyPointer() { dialogs_.setBusy(false); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

private:
    Dialogs& dialogs_;
};

}  // namespace kestrane::program
