/*
 * Holds a blocking flock on a file beside the store for the life of the object.
 */
#include "engine/prefs/StoreLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace eng {

StoreLock::StoreLock(const std::filesystem::path& storeFile) {
    // The store itself gets renamed, and a flock stays with the file, not with its name.
    const std::string name = storeFile.string() + ".lock";
    fd_ = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        return;
    }
    int rc = 0;
    // A signal may interrupt the wait; only then is it tried again.
    do {
        rc = ::flock(fd_, LOCK_EX);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

StoreLock::~StoreLock() {
    if (fd_ >= 0) {
        ::close(fd_); // closing releases the lock
    }
}

} // namespace eng
