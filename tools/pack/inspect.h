#pragma once
// The package of a file as JSON: every header field, text and record field by
// its package name. An item may add "exif_orientation": the orientation its
// picture still asks for (2..8), which the package format does not hold.

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "package/package.h"

namespace glimmora::pack {

std::string packageToJson(const Package& package,
                          const std::map<size_t, int>& itemOrientations = {});

// What is wrong with a package that a reader accepts (one made by hand or by
// another tool), and the items the player cannot show, one sentence each;
// empty for a sound package.
std::vector<std::string> packageWarnings(const Package& package);

}  // namespace glimmora::pack
