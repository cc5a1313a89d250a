#pragma once

#include "platform/status.h"
#include "store/sqlite_handles.h"

#include <QList>
#include <QString>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace kestrane::store {

// Reads one database file on several threads at once, each thread with a
// read-only connection of its own (SQLite lets readers work side by side).
// The threads start when it is made; each opens its connection, takes the
// tasks one at a time in the order given until none is left, and closes its
// connection. The object waits for the threads when it is destroyed.
class ReadingThreads {
public:
    // One piece of work: it is given its thread's connection, or the failure
    // that kept the thread from opening one, and keeps its own outcome.
    using Task = std::function<void(const Result<const Connection*>& connection)>;

    // Starts min(`threads`, number of tasks) threads (at least one) on the
    // database file at `path`.
    ReadingThreads(const QString& path, QList<Task> tasks, int threads);
    ~ReadingThreads();
    ReadingThreads(const ReadingThreads&) = delete;
    ReadingThreads& operator=(const ReadingThreads&) = delete;

    // Tasks not yet taken will not run; those running end normally.
    void abandon() { next_ = tasks_.size(); }

    // The number of threads worth starting on this machine.
    static int available();

private:
    void work();

    QString path_;
    QList<Task> tasks_;
    std::atomic<qsizetype> next_ = 0;
    std::vector<std::thread> threads_;
};

}  // namespace kestrane::store
