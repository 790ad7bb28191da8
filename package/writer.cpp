/*
 * Appends a package to an open file, front to back, filling in sizes and offsets as the bytes go
 * out. Payloads pass in chunks through writePayload, which stores or deflates them, and Output,
 * which keeps the write position and reports progress. The resulting sizes go into the records and
 * the header, so the tables follow the data they describe and the header comes near the end.
 * Helpers signal failure by throwing; writePackage turns that into a failed WriteResult.
 */
#include "package/writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "package/file_reader.h"

namespace glimmora {

namespace {

// Bounds the memory used per payload and keeps each piece small enough for zlib's 32-bit avail_in
// and avail_out.
constexpr size_t kChunk = 1 << 20;

struct WriteError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Holds progress by reference, so the callback must outlive this object. The descriptor is
// borrowed and stays open.
class Output {
  public:
    Output(int fd, int64_t start, int64_t total, const WriteProgress& progress)
        : fd_(fd), position_(start), total_(total), progress_(progress) {}

    int64_t position() const { return position_; }

    void write(const uint8_t* data, size_t size) {
        writeAt(position_, data, size);
        position_ += int64_t(size);
    }
    void write(const std::vector<uint8_t>& bytes) { write(bytes.data(), bytes.size()); }

    // Leaves position_ alone, which lets a caller patch bytes behind the write position. pwrite
    // may accept fewer bytes than asked, so the loop goes on from what was done; an interrupted
    // call is retried, and a return of 0 counts as failure, which rules out an endless loop.
    void writeAt(int64_t position, const uint8_t* data, size_t size) {
        size_t done = 0;
        while (done < size) {
            const ssize_t n = pwrite(fd_, data + done, size - done, off_t(position + done));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) throw WriteError(std::string("write failed: ") + std::strerror(errno));
            done += size_t(n);
        }
    }

    // Counts source bytes before compression, the same unit as total_. Tables, texts and the
    // header are not counted.
    void consumed(size_t bytes) {
        consumed_ += int64_t(bytes);
        if (progress_) progress_(consumed_, total_);
    }

  private:
    int fd_;
    int64_t position_;
    int64_t total_;
    int64_t consumed_ = 0;
    const WriteProgress& progress_;
};

// A set path wins over bytes, the same choice forEachChunk makes.
int64_t payloadSize(const Payload& payload) {
    if (payload.path.empty()) return int64_t(payload.bytes.size());
    struct stat info = {};
    if (stat(payload.path.c_str(), &info) != 0) throw WriteError("cannot read " + payload.path);
    return info.st_size;
}

// Sizes and offsets in the format are signed 32-bit: 2,147,483,647 passes, one more throws instead
// of wrapping to a negative number.
int32_t checkedSize(int64_t size, const std::string& what) {
    if (size > std::numeric_limits<int32_t>::max())
        throw WriteError(what + " is larger than a package can hold (2 GiB)");
    return int32_t(size);
}

// Feeds the payload to sink in chunks of at most kChunk bytes.
template <typename Sink>
void forEachChunk(const Payload& payload, Sink sink) {
    if (payload.path.empty()) {
        for (size_t at = 0; at < payload.bytes.size(); at += kChunk)
            sink(payload.bytes.data() + at, std::min(kChunk, payload.bytes.size() - at));
        return;
    }
    FileReader file;
    if (!file.open(payload.path)) throw WriteError("cannot read " + payload.path);
    std::vector<uint8_t> buffer(kChunk);
    // The last chunk is cut to what is left: 2.5 MiB arrives as 1, 1 and 0.5 MiB. An empty file
    // never calls sink.
    for (int64_t at = 0; at < file.size(); at += int64_t(kChunk)) {
        const size_t n = size_t(std::min<int64_t>(int64_t(kChunk), file.size() - at));
        if (!file.readAt(at, {buffer.data(), n})) throw WriteError("cannot read " + payload.path);
        sink(buffer.data(), n);
    }
}

// For 3,000 bytes deflated to 900, size is 3,000 and both other fields are 900; stored as is, they
// are 3,000, 0 and 3,000.
struct Written {
    int32_t size = 0;        // the piece's own size
    int32_t storedSize = 0;  // bytes in the package when compressed, else 0
    int64_t bytes = 0;       // bytes in the package
};

Written writePayload(Output& out, const Payload& payload, bool compress, const std::string& what) {
    Written written;
    written.size = checkedSize(payloadSize(payload), what);
    const int64_t begin = out.position();
    if (!compress) {
        forEachChunk(payload, [&](const uint8_t* data, size_t n) {
            out.write(data, n);
            out.consumed(n);
        });
        written.bytes = out.position() - begin;
        return written;
    }
    z_stream stream{};
    if (deflateInit(&stream, Z_DEFAULT_COMPRESSION) != Z_OK) throw WriteError("zlib failed");
    std::vector<uint8_t> buffer(kChunk);
    // Runs deflate until it leaves room in the buffer, the sign that it has taken all input and
    // has no more output waiting. If the output ends exactly at the buffer's end, one extra call
    // makes no progress and returns Z_BUF_ERROR, which is harmless; hence the test for
    // Z_STREAM_ERROR alone.
    auto pump = [&](int flush) {
        do {
            stream.next_out = buffer.data();
            stream.avail_out = uInt(buffer.size());
            const int status = deflate(&stream, flush);
            if (status == Z_STREAM_ERROR) throw WriteError("zlib failed");
            out.write(buffer.data(), buffer.size() - stream.avail_out);
        } while (stream.avail_out == 0);
    };
    // Reading, writing and the progress callback can all throw, and zlib's state must be freed
    // before the exception moves on.
    try {
        forEachChunk(payload, [&](const uint8_t* data, size_t n) {
            stream.next_in = const_cast<uint8_t*>(data);
            stream.avail_in = uInt(n);
            pump(Z_NO_FLUSH);
            out.consumed(n);
        });
        stream.next_in = nullptr;
        stream.avail_in = 0;
        // Z_FINISH flushes what deflate still holds and writes the checksum. Even an empty payload
        // yields a few bytes here, so storedSize stays above 0 for compressed pieces.
        pump(Z_FINISH);
    } catch (...) {
        deflateEnd(&stream);
        throw;
    }
    deflateEnd(&stream);
    written.bytes = out.position() - begin;
    written.storedSize = checkedSize(written.bytes, what + " (compressed)");
    return written;
}

template <typename Record>
void placeRecord(Record& record, const Written& written, int64_t offset, const std::string& what) {
    record.Offset = checkedSize(offset, what + " offset");
    record.Size = written.size;
    record.StoredSize = written.storedSize;
}

// Call it once placeRecord has run for every piece, as encode takes the records as they are now.
template <typename Piece, typename Encode>
void writeTable(Output& out, const std::vector<Piece>& pieces, Encode encode) {
    for (const Piece& piece : pieces) out.write(encode(piece.record));
}

// The length goes first as two bytes, low byte first: 300 is written as 44, 1.
void writeText(Output& out, const std::string& text, const char* name) {
    if (text.size() > 65535) throw WriteError(std::string(name) + " is longer than 65,535 bytes");
    const uint8_t length[2] = {uint8_t(text.size()), uint8_t(text.size() >> 8)};
    out.write(length, 2);
    out.write(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

}  // namespace

// Nothing is rolled back on failure: bytes already appended stay in the file, and the result's
// header keeps its defaults. On Linux, fd must not be opened with O_APPEND, since pwrite would
// then ignore its position and the melody records would land at the end.
WriteResult writePackage(int fd, const PackageContent& input, const WriteProgress& progress,
                         const ItemSource& itemSource) {
    WriteResult result;
    try {
        struct stat info = {};
        if (fstat(fd, &info) != 0) throw WriteError("cannot inspect the output file");
        const int64_t P = info.st_size;

        // Records and header are filled in on this copy, leaving the caller's content unchanged.
        // In-memory payload bytes are copied as well.
        PackageContent content = input;
        PackageHeader& h = content.header;
        int64_t total = 0;
        // Sizing everything up front also makes a missing payload file fail before a byte is
        // written.
        auto addSize = [&](const Payload& p) { total += p.isEmpty() ? 0 : payloadSize(p); };
        for (const auto& piece : content.items) addSize(piece.data);
        for (const auto& piece : content.masks) addSize(piece.data);
        for (const auto& piece : content.sounds) addSize(piece.data);
        for (const auto& piece : content.melodies) addSize(piece.data);
        for (const Payload* p : {&content.preview, &content.configBanner, &content.exitBanner,
                                 &content.logo, &content.backdrop})
            addSize(*p);
        Output out(fd, P, total, progress);

        // Area 1: items, masks and item sounds, each found through its record's Offset from P.
        auto writePieces = [&](auto& pieces, const char* kind) {
            for (size_t i = 0; i < pieces.size(); ++i) {
                const std::string what = std::string(kind) + " " + std::to_string(i);
                const int64_t offset = out.position() - P;
                const Written written =
                    writePayload(out, pieces[i].data, pieces[i].data.compress, what);
                placeRecord(pieces[i].record, written, offset, what);
            }
        };
        if (itemSource)
            for (size_t i = 0; i < content.items.size(); ++i) {
                const std::string what = "item " + std::to_string(i);
                const int64_t offset = out.position() - P;
                // Called once per item, in order, and its payload is released after each round. If
                // its size differs from the planned one, the progress count will not end exactly
                // at the total.
                const Payload data = itemSource(i, content.items[i].data);
                placeRecord(content.items[i].record, writePayload(out, data, data.compress, what),
                            offset, what);
            }
        else
            writePieces(content.items, "item");
        writePieces(content.masks, "mask");
        writePieces(content.sounds, "sound");
        // Covers items, masks and sounds together, so it has to be taken before the preview is
        // written.
        h.ItemDataSize = checkedSize(out.position() - P, "the item data");

        // Areas 2 to 5: preview and web banner stored; exit banner and logo compressed.
        auto writeWhole = [&](const Payload& payload, bool compress, const char* what) {
            // Skipping an empty payload keeps both its sizes 0; deflating it would leave a small
            // stream in the package.
            if (payload.isEmpty()) return Written{};
            return writePayload(out, payload, compress, what);
        };
        h.PreviewSize = checkedSize(writeWhole(content.preview, false, "preview").bytes, "preview");
        h.ConfigBannerSize =
            checkedSize(writeWhole(content.configBanner, false, "web banner").bytes, "web banner");
        const Written exitBanner = writeWhole(content.exitBanner, true, "exit banner");
        h.ExitBannerStoredSize = exitBanner.storedSize;
        h.ExitBannerSize = exitBanner.size;
        const Written logo = writeWhole(content.logo, true, "logo");
        h.LogoStoredSize = logo.storedSize;
        h.LogoSize = logo.size;

        // Areas 6 to 8: the tables.
        h.PictureCount = checkedSize(int64_t(content.items.size()), "item count");
        h.MaskCount = checkedSize(int64_t(content.masks.size()), "mask count");
        h.EnterSoundCount = checkedSize(int64_t(content.sounds.size()), "sound count");
        h.MelodyCount = checkedSize(int64_t(content.melodies.size()), "melody count");
        // Multiplied in 64 bits so that checkedSize sees the true product.
        h.PictureTableSize = checkedSize(int64_t(h.PictureCount) * kItemRecordSize, "item table");
        h.MaskTableSize = h.MaskCount * kMaskRecordSize;
        h.EnterSoundTableSize = h.EnterSoundCount * kSoundRecordSize;
        writeTable(out, content.items, encodeItem);
        writeTable(out, content.masks, encodeMask);
        writeTable(out, content.sounds, encodeSound);

        // Area 9: the backdrop picture.
        const Written backdrop = writeWhole(content.backdrop, true, "backdrop picture");
        h.BackdropPictureStoredSize = backdrop.storedSize;
        h.BackdropPictureSize = backdrop.size;

        // Area 10: melody records first, then their data, offsets counted from the area start.
        const int64_t melodyArea = out.position();
        const std::vector<uint8_t> blank(size_t(kMelodyRecordSize), 0);
        // Reserves the record slots, as the offsets and stored sizes are known only once the data
        // is written. With two melodies, the first one's data starts at offset 2 *
        // kMelodyRecordSize.
        for (size_t i = 0; i < content.melodies.size(); ++i) out.write(blank);
        for (size_t i = 0; i < content.melodies.size(); ++i) {
            auto& piece = content.melodies[i];
            const std::string what = "melody " + std::to_string(i);
            const int64_t offset = out.position() - melodyArea;
            placeRecord(piece.record, writePayload(out, piece.data, piece.data.compress, what),
                        offset, what);
            // Fills slot i in place; the write position stays at the end of the data.
            out.writeAt(melodyArea + int64_t(i) * kMelodyRecordSize,
                        encodeMelody(piece.record).data(), size_t(kMelodyRecordSize));
        }
        h.MelodySectionSize = checkedSize(out.position() - melodyArea, "the melody area");

        // Area 11: the texts; then the trailer.
        for (int i = 0; i < kTextCount; ++i)
            writeText(out, content.texts.text[size_t(i)], kTextNames[size_t(i)]);
        // Counts the trailer before it is written, so that file size minus PackageSize gives P
        // again. With P at 1,000 and the texts ending at 5,000, it is 4,000 + kTrailerSize. The
        // header and magic below must therefore add up to kTrailerSize.
        h.PackageSize = checkedSize(out.position() + kTrailerSize - P, "the package");
        out.write(encodeHeader(h));
        // The magic goes last, so a write cut short earlier does not end in a complete trailer.
        out.write(reinterpret_cast<const uint8_t*>(kPackageMagic), kMagicSize);
        result.ok = true;
        result.header = h;
    } catch (const std::exception& e) {
        result.ok = false;
        result.error = e.what();
    }
    return result;
}

}  // namespace glimmora
