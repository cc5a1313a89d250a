#include "store/reading_threads.h"

#include "store/database.h"

#include <algorithm>
#include <optional>
#include <system_error>

namespace kestrane::store {

ReadingThreads::ReadingThreads(const QString& path, QList<Task> tasks, int threads)
    : path_(path), tasks_(std::move(tasks)) {
    const qsizetype count = std::max<qsizetype>(1, std::min<qsizetype>(threads, tasks_.size()));
    threads_.reserve(static_cast<std::size_t>(count));
    try {
        for (qsizetype i = 0; i < count; ++i) {
            threads_.emplace_back([this] { work(); });
        }
    } catch (const std::system_error&) {
        // The system refused a thread: the threads started do the work, or
        // this one when none could start.
        if (threads_.empty()) {
            work();
        }
    }
}

ReadingThreads::~ReadingThreads() {
    for (std::thread& thread : threads_) {
        thread.join();
    }
}

int ReadingThreads::available() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

void ReadingThreads::work() {
    std::optional<Result<Connection>> connection;
    for (qsizetype index = next_++; index < tasks_.size(); index = next_++) {
        if (!connection) {
            connection = Database::openReader(path_);  // opened only when there is work
        }
        const Result<const Connection*> given =
            *connection ? Result<const Connection*>(&**connection) : Result<const Connection*>(connection->status());
        tasks_.at(index)(given);
    }
}

}  // namespace kestrane::store
