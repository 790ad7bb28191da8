#pragma once
// Positioned, bounds-checked reads from a file opened read-only. A read that
// would start before the file or end past it fails instead of returning less.

#include <cstdint>
#include <span>
#include <string>

namespace glimmora {

class FileReader {
  public:
    FileReader() = default;
    explicit FileReader(const std::string& path) { open(path); }
    ~FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    bool open(const std::string& path);
    void close();
    bool isOpen() const { return fd_ >= 0; }
    int64_t size() const { return size_; }
    int descriptor() const { return fd_; }

    // Reads exactly bytes.size() bytes at position; false on any shortfall.
    bool readAt(int64_t position, std::span<uint8_t> bytes) const;

  private:
    int fd_ = -1;
    int64_t size_ = 0;
};

}  // namespace glimmora
