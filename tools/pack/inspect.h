#pragma once
// The package of a file as JSON: every header field, text and record field by
// its package name.

#include <string>

#include "package/package.h"

namespace glimmora::pack {

std::string packageToJson(const Package& package);

}  // namespace glimmora::pack
