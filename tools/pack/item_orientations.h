#pragma once
// The EXIF orientations a package's JPEG items still carry: pictures kept as
// stored, or packaged by another tool. The package itself records nothing about
// turning; the orientation is read from each item's own bytes.

#include <cstddef>
#include <map>

#include "package/package.h"

namespace glimmora::pack {

// Item index -> orientation 2..8, for the JPEG items whose orientation is not 1.
// Items that cannot be extracted are left out.
std::map<size_t, int> carriedOrientations(const Package& package);

}  // namespace glimmora::pack
