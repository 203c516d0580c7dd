// Makes every file this process (and what it starts) writes hold at most so many bytes: a write
// beyond fails as on a full disk, instead of raising the signal that would end the process.
#pragma once

#include <csignal>
#include <sys/resource.h>

namespace rasterlab {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &previous_);
        previousAction_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousAction_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
    void (*previousAction_)(int) = SIG_DFL;
};

}  // namespace rasterlab
