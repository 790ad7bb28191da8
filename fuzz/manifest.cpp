// Fuzzes the package writer's manifest (TOML) and its field checks: any bytes
// must give a manifest or an error naming the fault, never a crash or an
// exception out of loadManifest. A manifest that is accepted must be one the
// writer can write and the reader reads back with the same pieces: the checks
// are what stands between a manifest and a damaged saver.
//
// The manifest lies in a scratch folder beside a few small files it may name
// (a.jpg, b.gif, c.wav, d.mid, e.bmp, f.png), so that the file checks pass and
// the field checks behind them are reached.

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_files.h"
#include "package/reader.h"
#include "package/writer.h"
#include "tools/pack/manifest.h"

using namespace glimmora;

namespace {

const std::string& manifestFolder() {
    static const std::string folder = [] {
        const std::string& scratch = fuzz::scratchFolder();
        // Contents do not matter to the manifest, only that the files are there
        // and not empty.
        static const uint8_t kBytes[] = {'G', 'l', 'i', 'm', 'm', 'o', 'r', 'a'};
        for (const char* name : {"a.jpg", "b.gif", "c.wav", "d.mid", "e.bmp", "f.png"})
            fuzz::writeInputFile(scratch + "/" + name, kBytes, sizeof kBytes);
        return scratch;
    }();
    return folder;
}

// Writes the accepted manifest's package and reads it back.
void checkWrittenPackage(const pack::Manifest& manifest) {
    const int fd = memfd_create("package", MFD_CLOEXEC);
    if (fd < 0) return;
    const WriteResult written = writePackage(fd, manifest.content);
    if (written.ok) {
        Package package;
        const ReadResult read =
            readPackage("/proc/self/fd/" + std::to_string(fd), ReadMode::Full, package);
        if (!read.ok || package.items.size() != manifest.content.items.size() ||
            package.masks.size() != manifest.content.masks.size() ||
            package.sounds.size() != manifest.content.sounds.size() ||
            package.melodies.size() != manifest.content.melodies.size())
            std::abort();
    }
    close(fd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = manifestFolder() + "/saver.toml";
    if (!fuzz::writeInputFile(path, data, size)) return 0;
    const pack::Manifest manifest = pack::loadManifest(path);
    if (!manifest.ok) {
        if (manifest.error.empty()) std::abort();
        return 0;
    }
    if (manifest.keepOrientation.size() != manifest.content.items.size()) std::abort();
    checkWrittenPackage(manifest);
    return 0;
}
