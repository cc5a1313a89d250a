#pragma once

#include <sys/resource.h>

#include <csignal>

namespace kestrane {

// While it lives, this process can write no file beyond its first `bytes`
// bytes: such a write fails as on a full disk (EFBIG, the signal being
// ignored). The former limit and signal handling come back when it ends.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // False when the limit could not be set.
    bool active() const { return active_; }

private:
    rlimit former_{};
    void (*formerHandler_)(int) = SIG_ERR;
    bool active_ = false;
};

}  // namespace kestrane
