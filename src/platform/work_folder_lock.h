#pragma once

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

    // True when the lock is now held. False when another running program
    // holds it, or when the lock file cannot be written (`problem()` says).
    bool tryLock();

    // Why tryLock() failed, in French, naming the folder.
    QString problem() const;

    // The lock file's name in the work folder.
    static QString fileName();

private:
    QString folder_;
    QLockFile lock_;
};

}  // namespace kestrane::platform
