/*
 * Ignores SIGXFSZ before it lowers the limit, and restores the limit before the handler, so that
 * no write in between meets the signal's default action, which ends the process.
 */
#include "support/file_size_limit.h"

namespace kestrane {

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
    if (getrlimit(RLIMIT_FSIZE, &former_) != 0) {
        return;
    }
    formerHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = former_;
    // The hard limit stays, so the soft one can be raised back without privileges.
    limited.rlim_cur = bytes;
    active_ = setrlimit(RLIMIT_FSIZE, &limited) == 0;
}

FileSizeLimit::~FileSizeLimit() {
    if (active_) {
        setrlimit(RLIMIT_FSIZE, &former_);
    }
    if (formerHandler_ != SIG_ERR) {
        std::signal(SIGXFSZ, formerHandler_);
    }
}

}  // namespace kestrane
