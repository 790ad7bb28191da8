/*
 * Wraps one POSIX descriptor: open() records the size of a regular file, readAt() checks each
 * range against it, and close() resets both fields, so a failed open leaves the reader closed.
 */
#include "package/file_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace glimmora {

FileReader::~FileReader() {
    close();
}

bool FileReader::open(const std::string& path) {
    close();
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) return false;
    struct stat info = {};
    if (fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
        close();
        return false;
    }
    size_ = info.st_size;
    return true;
}

void FileReader::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    size_ = 0;
}

bool FileReader::readAt(int64_t position, std::span<uint8_t> bytes) const {
    // Subtracting avoids an overflowing sum: with size 100 and position 90, ten bytes pass and
    // eleven fail.
    if (fd_ < 0 || position < 0 || int64_t(bytes.size()) > size_ - position) return false;
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            pread(fd_, bytes.data() + done, bytes.size() - done, off_t(position + done));
        if (n < 0 && errno == EINTR) continue;
        // Zero here means the file has shrunk since open().
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

}  // namespace glimmora
