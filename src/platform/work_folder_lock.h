#pragma once

#include "platform/status.h"

#include <QLockFile>
#include <QString>

namespace kestrane::platform {

// Keeps a second program out of a work folder: a lock file in the folder,
// held as long as the object lives. A lock left by a program that ended
// without releasing it (a crash, a power cut) is taken over, and so is an
// empty or unreadable lock file; one held by a program running on this
// machine never is, however long it has been running. A lock written on
// another machine (a folder copied from it, or shared with it) cannot be
// judged from here: the user decides.
class WorkFolderLock {
public:
    explicit WorkFolderLock(const QString& workFolder);

    enum class Outcome {
        Held,                  // the lock is now held
        HeldByAnotherMachine,  // the lock names another machine: ask the user
        Refused,               // a program running here holds it, or it cannot be written
    };
    struct Attempt {
        Outcome outcome;
        // In French, naming the folder: for HeldByAnotherMachine the question
        // to ask (answered Yes, takeOver() follows), for Refused why.
        QString message;
    };

    Attempt tryLock();

    // Takes the lock that another machine's program left, once the user has
    // said that no program works in the folder from there. Failure, saying
    // why, when the lock cannot be taken all the same.
    Status takeOver();

    // The lock file's name in the work folder.
    static QString fileName();

private:
    Attempt refusal() const;

    QString folder_;
    QLockFile lock_;
};

}  // namespace kestrane::platform
