#pragma once

#include "platform/status.h"
#include "store/reader_connection.h"

#include <QList>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace kestrane::store {

// Threads that read one database file at once, each with a read-only
// connection of its own (SQLite lets readers work side by side). The threads
// start with the first series of tasks and then wait for the next one,
// keeping their connection and its prepared statements: a connection is
// opened again only for another path, or when the file at the path is no
// longer the one it reads. The object ends the series in progress and the
// threads when it is destroyed.
class ReadingThreads {
public:
    // One piece of work: it is given its thread's connection, or the failure
    // that kept the thread from opening one, and keeps its own outcome.
    using Task = std::function<void(const Result<ReaderConnection*>& reader)>;

    // Up to `threads` threads (at least one).
    explicit ReadingThreads(int threads);
    ~ReadingThreads();
    ReadingThreads(const ReadingThreads&) = delete;
    ReadingThreads& operator=(const ReadingThreads&) = delete;

    // Starts a series: the threads take the tasks one at a time, in the order
    // given, until none is left, reading the database file at `path`. The
    // series must be ended by finish() before the next one starts.
    void start(const QString& path, QList<Task> tasks);
    // Ends the series: tasks not yet taken will not run; returns when those
    // running have ended.
    void finish();

    // The number of threads worth starting on this machine.
    static int available();

private:
    void work();
    void runSeries(std::unique_ptr<ReaderConnection>& reader);

    const int count_;
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable changed_;
    // The series in progress; guarded by mutex_, except tasks_ and path_,
    // which stay unchanged while a series runs.
    QString path_;
    QList<Task> tasks_;
    std::atomic<qsizetype> next_ = 0;
    quint64 series_ = 0;
    int working_ = 0;  // threads that have not yet ended the series
    bool stopping_ = false;
};

}  // namespace kestrane::store
