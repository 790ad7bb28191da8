#pragma once
// A structural check of a PNG file before it goes to a decoder: the signature,
// and every chunk up to the end chunk lying inside the file. A chunk whose
// length runs past the end marks a truncated or damaged file; some decoders
// would otherwise try to skip or buffer gigabytes for it.

#include <cstdint>
#include <span>

namespace glimmora {

bool pngChunksFitInFile(std::span<const uint8_t> data);

}  // namespace glimmora
