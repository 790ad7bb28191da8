#pragma once
// Whole files in and out of memory, for the tool's pictures.

#include <cstdint>
#include <string>
#include <vector>

namespace glimmora::pack {

// False when the file cannot be opened or read to its end.
bool readFileBytes(const std::string& path, std::vector<uint8_t>& bytes);
// The first size bytes of the file, fewer when it is shorter; false when it
// cannot be opened or read.
bool readFileHead(const std::string& path, size_t size, std::vector<uint8_t>& bytes);
// False when the file cannot be created or written completely.
bool writeFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace glimmora::pack
