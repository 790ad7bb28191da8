/*
 * Copies or inflates a byte range of a package into a file of its own. The request builders at the
 * end turn a record or header area into an absolute range; Extract opens both files and passes
 * them to inflateStored or copyStored. Those check the range against the source size and fill the
 * temporary file, which commit renames to the target. Without a commit, after a failure or an
 * exception, the destructor of TargetFile deletes the temporary file.
 */
#include "package/extract.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "package/file_reader.h"

namespace glimmora {

namespace {

constexpr size_t kInputChunk = 256 * 1024;
constexpr size_t kOutputChunk = 1024 * 1024;
constexpr int64_t kCopyChunk = 8 * 1024 * 1024;

// The target is written under a temporary name beside it and renamed into place
// when complete: a player that still has the old file open keeps its old file,
// and a symlink planted at the target's name is replaced, never followed.
class TargetFile {
  public:
    explicit TargetFile(const std::string& target) : target_(target) {
        // mkostemp replaces the six X in place, so temporary_ then holds the real name. The file
        // lies in the target's folder because rename cannot move between file systems.
        temporary_ = target + ".partXXXXXX";
        fd_ = mkostemp(temporary_.data(), O_CLOEXEC);
    }
    ~TargetFile() {
        if (fd_ >= 0) ::close(fd_);
        if (!committed_) unlink(temporary_.c_str());
    }
    bool isOpen() const { return fd_ >= 0; }
    int descriptor() const { return fd_; }

    bool write(const uint8_t* data, size_t size) {
        while (size > 0) {
            const ssize_t n = ::write(fd_, data, size);
            if (n < 0 && errno == EINTR) continue;
            // A short write is normal and the loop continues behind the bytes already taken. A
            // result of 0 counts as failure, since repeating it might never end.
            if (n <= 0) return false;
            data += n;
            size -= size_t(n);
        }
        return true;
    }

    bool commit() {
        if (fchmod(fd_, 0600) != 0 || ::close(fd_) != 0) {
            fd_ = -1;
            return false;
        }
        fd_ = -1;
        // The file is closed before the rename, so an error reported by close still prevents the
        // swap. When rename fails, committed_ stays false and the destructor removes the temporary
        // file.
        committed_ = rename(temporary_.c_str(), target_.c_str()) == 0;
        return committed_;
    }

  private:
    std::string target_;
    std::string temporary_;
    int fd_ = -1;
    bool committed_ = false;
};

bool copyStored(const FileReader& source, TargetFile& target, int64_t offset, int64_t size,
                const ExtractProgress& progress) {
    // Size 0 means everything from the offset to the end of the source.
    if (size == 0) size = source.size() - offset;
    // Subtracting avoids the overflow that offset + size could cause. An offset past the end with
    // size 0 has become a negative size above and fails here.
    if (offset < 0 || size < 0 || size > source.size() - offset) return false;
    int64_t written = 0;
    std::vector<uint8_t> buffer;
    while (written < size) {
        const int64_t chunk = std::min(kCopyChunk, size - written);
        // The source position is passed explicitly, while the null output position makes the
        // kernel use and advance the target's own file position. The plain writes of the fallback
        // therefore continue exactly where an earlier copy_file_range stopped.
        loff_t from = offset + written;
        ssize_t n = copy_file_range(source.descriptor(), &from, target.descriptor(), nullptr,
                                    size_t(chunk), 0);
        if (n <= 0) {
            // Not supported between these files (or interrupted): copy through memory.
            buffer.resize(size_t(std::min<int64_t>(chunk, 512 * 1024)));
            // A fallback round moves at most 512 KiB, then the kernel copy is tried again: 20 MiB
            // takes 8, 8 and 4 MiB at best, or 40 rounds through memory.
            n = ssize_t(buffer.size());
            if (!source.readAt(offset + written, buffer) ||
                !target.write(buffer.data(), buffer.size()))
                return false;
        }
        written += n;
        if (progress) progress(written);
    }
    return true;
}

// Inflates through two bounded buffers: memory does not grow with the stream.
bool inflateStored(const FileReader& source, TargetFile& target, int64_t offset, int64_t storedSize,
                   int64_t size, const ExtractProgress& progress) {
    if (offset < 0 || storedSize <= 0 || size < 0 || storedSize > source.size() - offset)
        return false;
    // Zeroed fields select zlib's default allocator, and avail_in of 0 makes the first round read
    // input.
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return false;
    // Ended on every way out, also when the progress callback throws (a
    // caller cancels an extraction that way).
    struct InflateEnd {
        z_stream& stream;
        ~InflateEnd() { inflateEnd(&stream); }
    } end{stream};
    std::vector<uint8_t> input(kInputChunk), output(kOutputChunk);
    int64_t consumed = 0, written = 0;
    bool ok = true, ended = false;
    while (ok && !ended && written < size) {
        // Input is refilled after inflate has used up all of it; an earlier read would overwrite
        // bytes that next_in still points to. Stored data of 600 KiB arrives as 256, 256 and 88
        // KiB.
        if (stream.avail_in == 0) {
            if (consumed == storedSize) {
                ok = false;  // the stored bytes ended before the stream did
                break;
            }
            const size_t n =
                size_t(std::min<int64_t>(int64_t(input.size()), storedSize - consumed));
            if (!source.readAt(offset + consumed, {input.data(), n})) {
                ok = false;
                break;
            }
            consumed += int64_t(n);
            stream.next_in = input.data();
            stream.avail_in = uInt(n);
        }
        stream.next_out = output.data();
        // The room is capped by what is left of size, so a stream that inflates to more than
        // announced cannot push the target past it. With a size of 1.5 MiB, a full first round of
        // 1 MiB leaves room for 512 KiB.
        stream.avail_out = uInt(std::min<int64_t>(int64_t(output.size()), size - written));
        const uInt room = stream.avail_out;
        const int status = inflate(&stream, Z_NO_FLUSH);
        if (status == Z_STREAM_END)
            ended = true;
        else if (status != Z_OK)
            ok = false;
        const size_t produced = room - stream.avail_out;
        if (produced > 0 && !target.write(output.data(), produced)) ok = false;
        written += int64_t(produced);
        if (progress && produced > 0) progress(written);
    }
    return ok;
}

}  // namespace

bool Extract(const ExtractRequest& request, const ExtractProgress& progress) {
    FileReader source;
    if (!source.open(request.source)) return false;
    TargetFile target(request.target);
    if (!target.isOpen()) return false;
    const bool ok = request.compressed
                        ? inflateStored(source, target, request.offset, request.storedSize,
                                        request.size, progress)
                        : copyStored(source, target, request.offset, request.size, progress);
    if (ok) return target.commit();
    // A failed extraction leaves no file behind, so nothing stale is taken for the new content.
    unlink(request.target.c_str());
    return false;
}

namespace {

template <typename Record>
ExtractRequest recordRequest(const Package& package, const Record& record, int64_t base,
                             std::string target) {
    // StoredSize decides the form. With base 1000, Offset 200 and Size 50, a StoredSize of 0
    // copies 50 bytes from position 1200 unchanged, while a StoredSize of 30 inflates 30 bytes
    // from there to at most 50.
    ExtractRequest request;
    request.source = package.path;
    request.target = std::move(target);
    request.compressed = record.StoredSize > 0;
    request.offset = base + record.Offset;
    request.storedSize = record.StoredSize;
    request.size = record.Size;
    return request;
}

ExtractRequest areaRequest(const Package& package, Area area, bool compressed, int64_t storedSize,
                           int64_t size, std::string target) {
    ExtractRequest request;
    request.source = package.path;
    request.target = std::move(target);
    request.compressed = compressed;
    request.offset = package.areaStart(area);
    request.storedSize = storedSize;
    request.size = size;
    return request;
}

}  // namespace

ExtractRequest itemRequest(const Package& package, const ItemRecord& item, std::string target) {
    return recordRequest(package, item, package.start, std::move(target));
}
ExtractRequest maskRequest(const Package& package, const MaskRecord& mask, std::string target) {
    return recordRequest(package, mask, package.start, std::move(target));
}
ExtractRequest soundRequest(const Package& package, const SoundRecord& sound, std::string target) {
    return recordRequest(package, sound, package.start, std::move(target));
}
// Melody offsets count from the start of the melody area, unlike those of items, masks and sounds,
// which count from package.start.
ExtractRequest melodyRequest(const Package& package, const MelodyRecord& melody,
                             std::string target) {
    return recordRequest(package, melody, package.areaStart(Area::Melodies), std::move(target));
}
ExtractRequest previewRequest(const Package& package, std::string target) {
    // Callers check PreviewSize > 0 first: a stored size of 0 means "to the end of the file".
    return areaRequest(package, Area::Preview, false, 0, package.header.PreviewSize,
                       std::move(target));
}
// The area is always taken as compressed, so a LogoStoredSize of 0 does not mean "to the end of
// the file": inflateStored rejects it.
ExtractRequest logoRequest(const Package& package, std::string target) {
    const PackageHeader& h = package.header;
    return areaRequest(package, Area::Logo, true, h.LogoStoredSize, h.LogoSize, std::move(target));
}
ExtractRequest backdropRequest(const Package& package, std::string target) {
    const PackageHeader& h = package.header;
    return areaRequest(package, Area::BackdropPicture, true, h.BackdropPictureStoredSize,
                       h.BackdropPictureSize, std::move(target));
}
ExtractRequest exitBannerRequest(const Package& package, std::string target) {
    const PackageHeader& h = package.header;
    return areaRequest(package, Area::ExitBanner, true, h.ExitBannerStoredSize, h.ExitBannerSize,
                       std::move(target));
}

}  // namespace glimmora
