/*
 * Decides at startup whether the program may use the work folder, and returns the lock only when
 * it is held. The boxes have no parent because this runs before a window exists.
 */
#include "shell/work_folder_taking.h"

#include "widgets/message_box.h"

namespace kestrane::shell {

std::unique_ptr<platform::WorkFolderLock> takeWorkFolder(const QString& workFolder) {
    using Outcome = platform::WorkFolderLock::Outcome;
    auto lock = std::make_unique<platform::WorkFolderLock>(workFolder);
    const platform::WorkFolderLock::Attempt attempt = lock->tryLock();
    const QString title = QStringLiteral("Kestrane");
    switch (attempt.outcome) {
    case Outcome::Held:
        return lock;
    case Outcome::HeldByAnotherMachine:
        // Only an explicit Yes goes on. Returning null destroys the lock object too, as `lock` is
        // its sole owner.
        if (widgets::MsgBox(nullptr, title, attempt.message, widgets::MsgIcon::Question, widgets::MsgButtons::YesNo,
                            widgets::MsgAnswer::No) != widgets::MsgAnswer::Yes) {
            return nullptr;
        }
        // Agreement is not enough: the takeover itself can fail, and then its own message is
        // shown.
        if (const Status taken = lock->takeOver(); !taken) {
            widgets::MsgBox(nullptr, title, taken.message(), widgets::MsgIcon::Critical);
            return nullptr;
        }
        return lock;
    // Leaves the switch for the shared ending, which shows the attempt's message and returns null.
    case Outcome::Refused:
        break;
    }
    widgets::MsgBox(nullptr, title, attempt.message, widgets::MsgIcon::Critical);
    return nullptr;
}

}  // namespace kestrane::shell
