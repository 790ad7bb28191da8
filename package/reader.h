#pragma once
// Reading a package from the end of a file. Every failure (no package, a wrong
// magic, a truncated file, a negative or impossible count, an area past the end)
// is one error; nothing is allocated beyond what the file can hold.

#include <string>

#include "package/package.h"

namespace glimmora {

enum class ReadMode {
    Full,           // header, texts and the four tables
    Configuration,  // header and texts only: no table is read
};

struct ReadResult {
    bool ok = false;
    std::string error;  // what went wrong, for logs and tools; users see the one failure message
};

ReadResult readPackage(const std::string& path, ReadMode mode, Package& package);

// The message shown when a package cannot be read, lines separated by CR LF.
extern const char* const kPackageFailureMessage;

}  // namespace glimmora
