#pragma once
// Where the frame reader takes a GIF's bytes from: the item's file, read a
// block at a time (so memory does not grow with the file), or bytes already in
// memory. Both can start again from the first byte, which a looping animation
// does after its last frame.

#include <gif_lib.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace glimmora {

class GifByteSource {
  public:
    virtual ~GifByteSource() = default;
    // Up to wanted bytes into buffer; fewer only at the end of the data (or on
    // a read error).
    virtual size_t read(uint8_t* buffer, size_t wanted) = 0;
    // Back to the first byte.
    virtual void rewind() = 0;
    virtual int64_t size() const = 0;
    virtual int64_t position() const = 0;
};

class GifMemorySource final : public GifByteSource {
  public:
    // data must outlive the source.
    explicit GifMemorySource(std::span<const uint8_t> data) : data_(data) {}
    size_t read(uint8_t* buffer, size_t wanted) override;
    void rewind() override { position_ = 0; }
    int64_t size() const override { return int64_t(data_.size()); }
    int64_t position() const override { return int64_t(position_); }

  private:
    std::span<const uint8_t> data_;
    size_t position_ = 0;
};

// Holds the file open: it may be deleted by name meanwhile and is still read.
// giflib asks for a byte or a block of at most 255 at a time; they are served
// from a buffer filled 64 KiB at a time.
class GifFileSource final : public GifByteSource {
  public:
    // Throws DecodeError when the file cannot be opened.
    explicit GifFileSource(const std::string& path);
    ~GifFileSource() override;
    GifFileSource(const GifFileSource&) = delete;
    GifFileSource& operator=(const GifFileSource&) = delete;

    size_t read(uint8_t* buffer, size_t wanted) override;
    void rewind() override;
    int64_t size() const override { return size_; }
    int64_t position() const override { return position_; }

  private:
    bool fill();

    int fd_ = -1;
    int64_t size_ = 0;
    int64_t position_ = 0;  // of the next byte handed out
    std::vector<uint8_t> buffer_;
    size_t bufferStart_ = 0;  // the next byte handed out, in buffer_
    size_t bufferEnd_ = 0;
    int64_t filePosition_ = 0;  // of buffer_[bufferEnd_]
};

// giflib's input function over the GifByteSource given to DGifOpen as its
// user data.
int readGifFromSource(GifFileType* gif, GifByteType* buffer, int wanted);

}  // namespace glimmora
