// Fuzzes the package reader and the extraction of everything it finds: any
// bytes must give a clean failure or a package whose pieces extract or fail,
// never a crash and never an allocation beyond the input's size.

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "package/extract.h"
#include "package/reader.h"

using namespace glimmora;

namespace {

const std::string& scratchFolder() {
    static const std::string folder = [] {
        char pattern[] = "/tmp/glimmora-fuzz-XXXXXX";
        return std::string(mkdtemp(pattern));
    }();
    return folder;
}

void tryExtract(const ExtractRequest& request) {
    Extract(request);
    unlink(request.target.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int fd = memfd_create("package", MFD_CLOEXEC);
    if (fd < 0) return 0;
    if (write(fd, data, size) != ssize_t(size)) {
        close(fd);
        return 0;
    }
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    const std::string target = scratchFolder() + "/piece";

    Package package;
    for (ReadMode mode : {ReadMode::Configuration, ReadMode::Full}) {
        if (!readPackage(path, mode, package).ok) continue;
        // A handful of each kind is enough to reach every extraction path.
        for (size_t i = 0; i < package.items.size() && i < 4; ++i)
            tryExtract(itemRequest(package, package.items[i], target));
        for (size_t i = 0; i < package.masks.size() && i < 2; ++i)
            tryExtract(maskRequest(package, package.masks[i], target));
        for (size_t i = 0; i < package.sounds.size() && i < 2; ++i)
            tryExtract(soundRequest(package, package.sounds[i], target));
        for (size_t i = 0; i < package.melodies.size() && i < 2; ++i)
            tryExtract(melodyRequest(package, package.melodies[i], target));
        const PackageHeader& h = package.header;
        if (h.PreviewSize > 0) tryExtract(previewRequest(package, target));
        if (h.LogoStoredSize > 0) tryExtract(logoRequest(package, target));
        if (h.BackdropPictureStoredSize > 0) tryExtract(backdropRequest(package, target));
        if (h.ExitBannerStoredSize > 0) tryExtract(exitBannerRequest(package, target));
    }
    close(fd);
    return 0;
}
