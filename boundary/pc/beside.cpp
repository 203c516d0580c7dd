#include "boundary/pc/beside.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace pc {

namespace {

constexpr std::string_view TemporaryEnd = ".tmp";
// Process numbers have at most 7 digits on Linux; more are not a run's temporary.
constexpr size_t LongestPid = 9;

bool Digits(std::string_view text) {
    if (text.empty()) return false;
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// The run that made entry as a temporary of base, when entry is exactly BASE.PID-N.tmp.
std::optional<pid_t> TemporaryRun(std::string_view entry, std::string_view base) {
    if (!entry.starts_with(base) || !entry.ends_with(TemporaryEnd)) return std::nullopt;
    entry.remove_suffix(TemporaryEnd.size());
    entry.remove_prefix(base.size());
    if (!entry.starts_with('.')) return std::nullopt;
    entry.remove_prefix(1);
    const size_t dash = entry.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    const std::string_view pid = entry.substr(0, dash);
    if (!Digits(pid) || pid.size() > LongestPid || !Digits(entry.substr(dash + 1))) return std::nullopt;
    return pid_t(std::stol(std::string(pid)));
}

// Whether the run that named a temporary is gone, read from /proc: nothing is sent to any
// process. Without /proc no run counts as gone; a number another process has taken since only
// keeps the file.
bool Dead(pid_t pid) {
    struct stat info {};
    if (pid <= 0 || pid == getpid() || stat("/proc/self", &info) != 0) return false;
    return stat(("/proc/" + std::to_string(pid)).c_str(), &info) != 0 && errno == ENOENT;
}

}  // namespace

WriteTarget FindWriteTarget(const std::string& name) {
    WriteTarget target{name};
    struct stat info {};
    if (lstat(name.c_str(), &info) != 0) {
        if (errno != ENOENT) target.error = errno;  // else a new file, or a folder that is missing
        return target;
    }
    if (S_ISLNK(info.st_mode)) {
        char* real = realpath(name.c_str(), nullptr);
        if (real == nullptr || stat(real, &info) != 0) {
            target.error = errno;
            std::free(real);
            return target;
        }
        target.path = real;
        std::free(real);
    }
    if (S_ISDIR(info.st_mode)) target.error = EISDIR;
    else if (!S_ISREG(info.st_mode)) target.otherKind = info.st_mode & S_IFMT;
    else if (faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) != 0) target.error = errno;
    else target = {target.path, true, mode_t(info.st_mode & 07777)};
    return target;
}

std::string KindOfFile(mode_t type) {
    if (S_ISFIFO(type)) return "a named pipe";
    if (S_ISCHR(type) || S_ISBLK(type)) return "a device";
    if (S_ISSOCK(type)) return "a socket";
    if (S_ISDIR(type)) return "a folder";
    return "no plain file";
}

// A name of this run's own, so the rename stays on one file system; one that an earlier run with
// the same process number left behind is passed over.
int CreateBeside(const std::string& name, std::string& temporary) {
    static std::atomic<unsigned> made = 0;
    RemoveDeadTemporaries(name);
    const std::string prefix = name + "." + std::to_string(getpid()) + "-";
    for (;;) {
        temporary = prefix + std::to_string(++made) + std::string(TemporaryEnd);
        const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NONBLOCK | O_CLOEXEC, 0666);
        if (fd >= 0) return fd;
        if (errno != EEXIST) {
            temporary.clear();
            return -1;
        }
    }
}

void RemoveDeadTemporaries(const std::string& name) {
    const size_t cut = name.rfind('/');
    const std::string folder = cut == std::string::npos ? "." : name.substr(0, cut + 1);
    const std::string base = cut == std::string::npos ? name : name.substr(cut + 1);
    if (base.empty()) return;
    DIR* entries = opendir(folder.c_str());
    if (entries == nullptr) return;
    while (const dirent* entry = readdir(entries)) {
        const std::optional<pid_t> run = TemporaryRun(entry->d_name, base);
        if (run && Dead(*run)) unlinkat(dirfd(entries), entry->d_name, 0);
    }
    closedir(entries);
}

}  // namespace pc
