#pragma once

#include "platform/status.h"

#include <QLockFile>
#include <QString>

namespace kestrane::platform {

// Keeps a second program out of a work folder: a lock file in the folder,
// held as long as the object lives. A lock left by a program that ended
// without releasing it (a crash, a power cut) is taken over; one held by a
// running program never is, however long it has been running.
class WorkFolderLock {
public:
    explicit WorkFolderLock(const QString& workFolder);

    // Success when the lock is now held. A failure, in French and naming the
    // folder, when another running program holds it or when the lock file
    // cannot be written.
    Status tryLock();

    // The lock file's name in the work folder.
    static QString fileName();

private:
    QString folder_;
    QLockFile lock_;
};

}  // namespace kestrane::platform
