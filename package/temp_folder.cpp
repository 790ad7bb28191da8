#include "package/temp_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <stdexcept>

namespace glimmora {

namespace {

std::string baseFolder() {
    for (const char* variable : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
        const char* value = std::getenv(variable);
        struct stat info {};
        if (value && *value == '/' && stat(value, &info) == 0 && S_ISDIR(info.st_mode))
            return value;
    }
    return "/tmp";
}

// True when path is a real folder (not a symlink) owned by us and closed to others.
bool isPrivateFolder(const std::string& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid())
        return false;
    if ((info.st_mode & 077) != 0 && chmod(path.c_str(), 0700) != 0) return false;
    return true;
}

}  // namespace

std::string TempFolder() {
    const std::string folder = baseFolder() + "/glimmora-" + std::to_string(getuid());
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throw std::runtime_error("cannot create " + folder);
    if (isPrivateFolder(folder)) return folder + "/";

    // Someone else holds the usual name: use a fresh private folder for this process.
    static std::once_flag once;
    static std::string fallback;
    std::call_once(once, [] {
        std::string pattern = baseFolder() + "/glimmora-XXXXXX";
        if (mkdtemp(pattern.data()) != nullptr) fallback = pattern + "/";
    });
    if (fallback.empty()) throw std::runtime_error("no private temporary folder can be made");
    return fallback;
}

std::string_view maskFileName(int maskType) {
    switch (maskType) {
        case 0:
            return "SSMASK.bmp";
        case 1:
            return "SSMASK.png";
        default:
            return "SSMASK.gif";
    }
}

std::string tempFilePath(std::string_view prefix, std::string_view extension) {
    std::string name(prefix);
    for (char c : extension) name += (c == '/' || c == '\0') ? '_' : c;
    return TempFolder() + name;
}

}  // namespace glimmora
