/*
 * Shares a list of tasks among several threads. start() publishes a series under mutex_ and wakes
 * the threads; each waits in work(), and runSeries() draws task indexes from the atomic next_
 * until they run out. working_ counts the threads still in the series, and finish() waits for it
 * to reach zero, so that path_ and tasks_, read without the lock, are not replaced under a running
 * thread.
 */
#include "store/reading_threads.h"

#include <algorithm>
#include <system_error>

namespace kestrane::store {

ReadingThreads::ReadingThreads(int threads) : count_(std::max(1, threads)) {}

ReadingThreads::~ReadingThreads() {
    // Comes before stopping_ is set: a thread that saw stopping_ first would return without
    // lowering working_, and finish() would wait forever.
    finish();
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    for (std::thread& thread : threads_) {
        thread.join();
    }
}

int ReadingThreads::available() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

void ReadingThreads::start(const QString& path, QList<Task> tasks) {
    {
        const std::lock_guard lock(mutex_);
        path_ = path;
        tasks_ = std::move(tasks);
        next_ = 0;
        ++series_;
        working_ = count_;  // a thread started below joins the series at once
    }
    changed_.notify_all();
    try {
        while (static_cast<int>(threads_.size()) < count_) {
            threads_.emplace_back([this] { work(); });
        }
    } catch (const std::system_error&) {
        // The system refused a thread: those started do the work, or this
        // one when none could start.
        {
            const std::lock_guard lock(mutex_);
            // With count_ 4 and two threads started, working_ drops by 2, so that finish() does
            // not wait for threads that do not exist.
            working_ -= count_ - static_cast<int>(threads_.size());
        }
        if (threads_.empty()) {
            std::unique_ptr<ReaderConnection> reader;
            runSeries(reader);
        }
    }
}

void ReadingThreads::finish() {
    std::unique_lock lock(mutex_);
    // Puts the next draw past the end, so a running thread leaves its loop after its current task.
    next_ = tasks_.size();
    changed_.wait(lock, [this] { return working_ == 0; });
    tasks_.clear();
}

void ReadingThreads::work() {
    std::unique_ptr<ReaderConnection> reader;  // kept from one series to the next
    quint64 done = 0;
    std::unique_lock lock(mutex_);
    while (true) {
        changed_.wait(lock, [&] { return stopping_ || series_ != done; });
        if (stopping_) {
            return;
        }
        done = series_;
        lock.unlock();
        runSeries(reader);
        lock.lock();
        if (--working_ == 0) {
            changed_.notify_all();
        }
    }
}

void ReadingThreads::runSeries(std::unique_ptr<ReaderConnection>& reader) {
    std::optional<Status> failure;
    for (qsizetype index = next_++; index < tasks_.size(); index = next_++) {
        if (!failure && (!reader || !reader->reads(path_))) {
            reader.reset();  // a statement of the old file is never reused
            Result<std::unique_ptr<ReaderConnection>> opened = ReaderConnection::open(path_);
            if (opened) {
                reader = std::move(*opened);
            } else {
                // Kept for the rest of the series: this thread's later tasks get the same failure,
                // with no new attempt to open.
                failure = opened.status();
            }
        }
        tasks_.at(index)(failure ? Result<ReaderConnection*>(*failure) : Result<ReaderConnection*>(reader.get()));
    }
}

}  // namespace kestrane::store
