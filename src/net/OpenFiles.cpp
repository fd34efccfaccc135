#include "net/OpenFiles.h"

#include <dirent.h>
#include <sys/resource.h>

#include <cerrno>
#include <limits>

namespace ambrel::net {

namespace {

qint64 asCount(rlim_t value) {
    if (value == RLIM_INFINITY || value > rlim_t(std::numeric_limits<qint64>::max()))
        return std::numeric_limits<qint64>::max();
    return qint64(value);
}

}  // namespace

qint64 raiseOpenFilesLimit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return 0;
    if (limit.rlim_cur != limit.rlim_max) {
        rlimit raised = limit;
        raised.rlim_cur = limit.rlim_max;
        // Where the system refuses the hard limit itself (it may exceed the kernel's nr_open), the
        // soft limit stays as it was.
        if (::setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
    }
    return asCount(limit.rlim_cur);
}

qint64 openFilesLimit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return 0;
    return asCount(limit.rlim_cur);
}

std::optional<qint64> openFilesInUse() {
    DIR* listing = ::opendir("/proc/self/fd");
    if (listing == nullptr) {
        // Every descriptor is taken when there is none to read the list with.
        if (errno == EMFILE || errno == ENFILE) return openFilesLimit();
        return std::nullopt;
    }
    qint64 count = 0;
    while (const dirent* entry = ::readdir(listing)) {
        if (entry->d_name[0] != '.') ++count;
    }
    ::closedir(listing);
    // The listing's own descriptor is gone again.
    return count - 1;
}

}  // namespace ambrel::net
