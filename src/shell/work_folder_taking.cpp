#include "shell/work_folder_taking.h"

#include "widgets/message_box.h"

namespace kestrane::shell {

std::unique_ptr<platform::WorkFolderLock> takeWorkFolder(const QString& workFolder) {
    auto lock = std::make_unique<platform::WorkFolderLock>(workFolder);
    if (lock->tryLock()) {
        return lock;
    }
    widgets::MsgBox(nullptr, QStringLiteral("Kestrane"), lock->problem(), widgets::MsgIcon::Critical);
    return nullptr;
}

}  // namespace kestrane::shell
