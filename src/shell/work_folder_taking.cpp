#include "shell/work_folder_taking.h"

#include "widgets/message_box.h"

namespace kestrane::shell {

std::unique_ptr<platform::WorkFolderLock> takeWorkFolder(const QString& workFolder) {
    auto lock = std::make_unique<platform::WorkFolderLock>(workFolder);
    const Status locked = lock->tryLock();
    if (locked) {
        return lock;
    }
    widgets::MsgBox(nullptr, QStringLiteral("Kestrane"), locked.message(), widgets::MsgIcon::Critical);
    return nullptr;
}

}  // namespace kestrane::shell
