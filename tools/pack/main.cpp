// glimmora-pack: the authoring side's package writer. Builds a screen saver from
// a manifest (a copy of the player with the package appended), shows what a
// package holds, and extracts single pieces of it.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "package/extract.h"
#include "package/reader.h"
#include "package/writer.h"
#include "tools/pack/inspect.h"
#include "tools/pack/item_orientations.h"
#include "tools/pack/manifest.h"
#include "tools/pack/progress.h"
#include "tools/pack/unshown_pictures.h"
#include "tools/pack/upright_items.h"

using namespace glimmora;

namespace {

constexpr const char* kUsage =
    "usage:\n"
    "  glimmora-pack build MANIFEST -o OUT [--engine PATH]\n"
    "  glimmora-pack inspect FILE\n"
    "  glimmora-pack extract FILE (--item N | --mask N | --sound N | --melody N | --preview |\n"
    "                              --logo | --backdrop | --exit-banner) -o PATH\n"
    "\n"
    "A manifest names header fields and texts by their package names. Settings it\n"
    "leaves out get the configuration dialog's defaults: Seconds = 5, DisplayOrder = 0\n"
    "(sequential), Stretch = 0 (resize to fit screen), EffectSpeed = 4, Loop = true,\n"
    "ExitMouseMove, ExitMouseButton, ExitKeyboard and ExitESC = true; DesktopStart,\n"
    "ShuffleMelody, Mute, PlayOneRandom and DisableTwoMonitors = false. A manifest\n"
    "that turns all four exit conditions off is refused unless it says\n"
    "allow_no_exit = true. Empty item, mask, sound and melody files are refused.\n"
    "\n"
    "build turns JPEG items upright by their EXIF orientation, losslessly, and prints\n"
    "one line per item it turns. Where a picture's size is not a multiple of its JPEG\n"
    "block size, the partial blocks at that edge are dropped (the line says so).\n"
    "keep_orientation = true in an [[item]] table keeps the picture as stored.\n"
    "inspect shows the EXIF orientation a JPEG item still carries as\n"
    "\"exif_orientation\" when it is not 1.\n";

int fail(const std::string& message) {
    std::fprintf(stderr, "glimmora-pack: %s\n", message.c_str());
    return 1;
}

int usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

// Options of the form --name VALUE or --flag; positional arguments in order.
struct Options {
    std::vector<std::string> positional;
    std::map<std::string, std::string> named;
    bool parse(const std::vector<std::string>& arguments, const std::vector<std::string>& withValue,
               const std::vector<std::string>& flags, std::string& error) {
        for (size_t i = 0; i < arguments.size(); ++i) {
            const std::string& a = arguments[i];
            if (std::find(withValue.begin(), withValue.end(), a) != withValue.end()) {
                if (i + 1 >= arguments.size()) {
                    error = a + " needs a value";
                    return false;
                }
                named[a] = arguments[++i];
            } else if (std::find(flags.begin(), flags.end(), a) != flags.end()) {
                named[a] = "";
            } else if (a.starts_with("-") && a.size() > 1) {
                error = "unknown option " + a;
                return false;
            } else {
                positional.push_back(a);
            }
        }
        return true;
    }
    std::optional<std::string> get(const std::string& name) const {
        const auto it = named.find(name);
        return it == named.end() ? std::nullopt : std::optional(it->second);
    }
};

std::string defaultEngine() {
    char self[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return "glimmora";
    std::string path(self, size_t(n));
    return path.substr(0, path.find_last_of('/') + 1) + "glimmora";
}

bool copyFile(int from, int to) {
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = read(from, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = write(to, buffer + done, size_t(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) return false;
            done += w;
        }
    }
}

int build(const std::vector<std::string>& arguments) {
    Options options;
    std::string error;
    if (!options.parse(arguments, {"-o", "--engine"}, {"--help"}, error)) return fail(error);
    if (options.get("--help")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (options.positional.size() != 1 || !options.get("-o")) return usage();
    const std::string output = *options.get("-o");
    const std::string engine = options.get("--engine").value_or(defaultEngine());

    pack::Manifest manifest = pack::loadManifest(options.positional[0]);
    if (!manifest.ok) return fail(manifest.error);
    const pack::ScratchFolder scratch;
    for (const std::string& note : pack::turnItemsUpright(manifest, scratch))
        std::printf("%s\n", note.c_str());
    std::vector<std::string> itemExtensions;
    for (const auto& item : manifest.content.items) itemExtensions.push_back(item.record.Ext);
    for (const std::string& warning : pack::metafileItemWarnings(itemExtensions))
        std::fprintf(stderr, "glimmora-pack: warning: %s\n", warning.c_str());

    const int engineFd = open(engine.c_str(), O_RDONLY | O_CLOEXEC);
    if (engineFd < 0) return fail("cannot read the player " + engine + ": " + std::strerror(errno));
    // The saver is written beside OUT and renamed into place once complete.
    std::string temporary = output + ".XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        close(engineFd);
        return fail("cannot create " + output + ": " + std::strerror(errno));
    }
    const bool copied = copyFile(engineFd, fd);
    close(engineFd);
    WriteResult result;
    if (copied) {
        pack::ProgressBar bar("building " + output);
        result = writePackage(fd, manifest.content,
                              [&](int64_t done, int64_t total) { bar.update(done, total); });
    } else {
        result.error = "cannot copy the player " + engine;
    }
    const bool ok = result.ok && fchmod(fd, 0755) == 0 && fsync(fd) == 0 && close(fd) == 0 &&
                    rename(temporary.c_str(), output.c_str()) == 0;
    if (!ok) {
        unlink(temporary.c_str());
        return fail(result.ok ? "cannot write " + output + ": " + std::strerror(errno)
                              : result.error);
    }
    return 0;
}

int inspect(const std::vector<std::string>& arguments) {
    if (arguments.size() != 1) return usage();
    Package package;
    const ReadResult read = readPackage(arguments[0], ReadMode::Full, package);
    if (!read.ok) return fail(arguments[0] + ": " + read.error);
    std::fputs(pack::packageToJson(package, pack::carriedOrientations(package)).c_str(), stdout);
    for (const std::string& warning : pack::packageWarnings(package))
        std::fprintf(stderr, "glimmora-pack: warning: %s\n", warning.c_str());
    return 0;
}

int extract(const std::vector<std::string>& arguments) {
    Options options;
    std::string error;
    const std::vector<std::string> indexed = {"--item", "--mask", "--sound", "--melody"};
    std::vector<std::string> withValue = indexed;
    withValue.push_back("-o");
    if (!options.parse(arguments, withValue, {"--preview", "--logo", "--backdrop", "--exit-banner"},
                       error))
        return fail(error);
    if (options.positional.size() != 1 || !options.get("-o")) return usage();
    std::vector<std::string> chosen;
    for (const auto& [name, value] : options.named)
        if (name != "-o") chosen.push_back(name);
    if (chosen.size() != 1) return fail("choose exactly one piece to extract");
    const std::string& piece = chosen[0];
    const std::string target = *options.get("-o");

    Package package;
    const ReadResult read = readPackage(options.positional[0], ReadMode::Full, package);
    if (!read.ok) return fail(options.positional[0] + ": " + read.error);

    std::optional<ExtractRequest> request;
    auto index = [&](size_t count) -> std::optional<size_t> {
        const std::string text = options.get(piece).value_or("");
        char* end = nullptr;
        const long value = std::strtol(text.c_str(), &end, 10);
        if (text.empty() || *end != '\0' || value < 0 || size_t(value) >= count)
            return std::nullopt;
        return size_t(value);
    };
    const PackageHeader& h = package.header;
    if (piece == "--item") {
        if (auto i = index(package.items.size()))
            request = itemRequest(package, package.items[*i], target);
    } else if (piece == "--mask") {
        if (auto i = index(package.masks.size()))
            request = maskRequest(package, package.masks[*i], target);
    } else if (piece == "--sound") {
        if (auto i = index(package.sounds.size()))
            request = soundRequest(package, package.sounds[*i], target);
    } else if (piece == "--melody") {
        if (auto i = index(package.melodies.size()))
            request = melodyRequest(package, package.melodies[*i], target);
    } else if (piece == "--preview") {
        if (h.PreviewSize <= 0) return fail("the package has no preview picture");
        request = previewRequest(package, target);
    } else if (piece == "--logo") {
        if (h.LogoStoredSize <= 0) return fail("the package has no logo");
        request = logoRequest(package, target);
    } else if (piece == "--backdrop") {
        if (h.BackdropPictureStoredSize <= 0) return fail("the package has no backdrop picture");
        request = backdropRequest(package, target);
    } else if (piece == "--exit-banner") {
        if (h.ExitBannerStoredSize <= 0) return fail("the package has no exit banner");
        request = exitBannerRequest(package, target);
    }
    if (!request) return fail("no such " + piece.substr(2) + " in the package");

    pack::ProgressBar bar("extracting " + target);
    const int64_t total = request->size;
    if (!Extract(*request, [&](int64_t written) { bar.update(written, total); }))
        return fail("cannot extract to " + target);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string command = argv[1];
    const std::vector<std::string> arguments(argv + 2, argv + argc);
    if (command == "build") return build(arguments);
    if (command == "inspect") return inspect(arguments);
    if (command == "extract") return extract(arguments);
    if (command == "--help" || command == "-h") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (command == "--version") {
        std::printf("glimmora-pack %s\n", GLIMMORA_VERSION);
        return 0;
    }
    std::fprintf(stderr, "glimmora-pack: unknown command %s\n", command.c_str());
    return usage();
}
