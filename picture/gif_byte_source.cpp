/*
 * Feeds giflib from memory or from a file through one read interface. giflib calls
 * readGifFromSource, which takes the source from UserData and forwards the request; the file
 * source copies out of a buffer that fill reloads. A short count is the only sign of the end of
 * the data or of a read error.
 */
#include "picture/gif_byte_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "picture/picture_decoder.h"

namespace glimmora {

int readGifFromSource(GifFileType* gif, GifByteType* buffer, int wanted) {
    auto* source = static_cast<GifByteSource*>(gif->UserData);
    // A negative count would turn into a huge size_t, so it is raised to 0.
    return int(source->read(buffer, size_t(std::max(wanted, 0))));
}

size_t GifMemorySource::read(uint8_t* buffer, size_t wanted) {
    const size_t count = std::min(wanted, data_.size() - position_);
    if (count > 0) std::memcpy(buffer, data_.data() + position_, count);
    position_ += count;
    return count;
}

GifFileSource::GifFileSource(const std::string& path) {
    fd_ = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat status = {};
    if (fd_ < 0 || fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode)) {
        // The destructor does not run when the constructor throws, so the descriptor is closed
        // here.
        if (fd_ >= 0) close(fd_);
        throw DecodeError("GIF: cannot open \"" + path + "\"");
    }
    size_ = status.st_size;
}

GifFileSource::~GifFileSource() {
    close(fd_);
}

void GifFileSource::rewind() {
    // pread takes its offset explicitly, so resetting filePosition_ needs no seek; emptying the
    // buffer range forces a refill from byte 0.
    position_ = 0;
    filePosition_ = 0;
    bufferStart_ = bufferEnd_ = 0;
}

bool GifFileSource::fill() {
    buffer_.resize(64 * 1024);
    bufferStart_ = bufferEnd_ = 0;
    for (;;) {
        const ssize_t n = pread(fd_, buffer_.data(), buffer_.size(), filePosition_);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bufferEnd_ = size_t(n);
        filePosition_ += n;
        return true;
    }
}

size_t GifFileSource::read(uint8_t* buffer, size_t wanted) {
    size_t done = 0;
    while (done < wanted) {
        if (bufferStart_ == bufferEnd_ && !fill()) break;
        // With 255 bytes wanted and 100 buffered, this copies 100, refills, then copies the other
        // 155.
        const size_t n = std::min(wanted - done, bufferEnd_ - bufferStart_);
        std::memcpy(buffer + done, buffer_.data() + bufferStart_, n);
        bufferStart_ += n;
        done += n;
    }
    position_ += int64_t(done);
    return done;
}

}  // namespace glimmora
