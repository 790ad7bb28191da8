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
#include "tools/pack/folder_show.h"
#include "tools/pack/inspect.h"
#include "tools/pack/item_orientations.h"
#include "tools/pack/latin1.h"
#include "tools/pack/manifest.h"
#include "tools/pack/manifest_writer.h"
#include "tools/pack/progress.h"
#include "tools/pack/unpack.h"
#include "tools/pack/unshown_pictures.h"
#include "tools/pack/upright_items.h"

using namespace glimmora;

namespace {

constexpr const char* kUsage =
    "usage:\n"
    "  glimmora-pack build FOLDER|MANIFEST -o OUT [--package-only] [--engine PATH]\n"
    "                      [--seconds N] [--order sequence|random|shuffle]\n"
    "                      [--effects all|N,N,...] [--no-captions] [--name NAME]\n"
    "  glimmora-pack new FOLDER [-o MANIFEST] [the choices of build]\n"
    "  glimmora-pack inspect FILE\n"
    "  glimmora-pack extract FILE (--item N | --mask N | --sound N | --melody N | --preview |\n"
    "                              --logo | --backdrop | --exit-banner) -o PATH\n"
    "  glimmora-pack unpack SAVER FOLDER\n"
    "\n"
    "build FOLDER makes a saver of the pictures and clips in FOLDER in the order they\n"
    "were taken (EXIF date, else the file's time, then the name), with the sound files\n"
    "(MIDI, MP3, OGG, WAV) as melodies, captions from the pictures' titles (EXIF\n"
    "ImageDescription, XMP dc:title) and the folder's name as SaverName. It says what\n"
    "went in and names each file it left out with the reason. new writes the manifest\n"
    "build would use (FOLDER/saver.toml unless -o says), to edit and build later.\n"
    "--package-only writes the package without the player: a .glimmora file, which\n"
    "the installed player opens (glimmora --presentation --package FILE).\n"
    "unpack writes every piece of a saver or package file into FOLDER (new or empty)\n"
    "with a manifest, saver.toml, that builds the same package again.\n"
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

// The choices of build and new for a folder of photos (they apply to a
// manifest's settings as well).
const std::vector<std::string> kChoiceOptions = {"--seconds", "--order", "--effects", "--name"};
const std::vector<std::string> kChoiceFlags = {"--no-captions"};

std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::optional<pack::FolderShowChoices> readChoices(const Options& options, std::string& error) {
    pack::FolderShowChoices choices;
    if (const auto seconds = options.get("--seconds")) {
        char* end = nullptr;
        const long value = std::strtol(seconds->c_str(), &end, 10);
        if (seconds->empty() || *end != '\0' || value < 1 || value > 3600) {
            error = "--seconds needs a number from 1 to 3600, not \"" + *seconds + "\"";
            return std::nullopt;
        }
        choices.seconds = int32_t(value);
    }
    if (const auto order = options.get("--order")) {
        choices.displayOrder = pack::parseDisplayOrder(*order);
        if (!choices.displayOrder) {
            error = "--order needs sequence, random or shuffle (0, 1, 2), not \"" + *order + "\"";
            return std::nullopt;
        }
    }
    if (const auto effects = options.get("--effects")) {
        choices.effects = pack::parseEffectList(*effects);
        if (!choices.effects) {
            error = "--effects needs all or effect numbers 1..120 with commas between, not \"" +
                    *effects + "\"";
            return std::nullopt;
        }
    }
    choices.captions = !options.get("--no-captions");
    if (const auto name = options.get("--name")) {
        if (name->empty() || !pack::utf8ToLatin1(*name)) {
            error = "--name needs a name of Latin-1 characters";
            return std::nullopt;
        }
        choices.name = *name;
    }
    return choices;
}

// A manifest's settings with the choices given on the command line over them.
void applyChoices(const pack::FolderShowChoices& choices, PackageContent& content) {
    if (choices.seconds) content.header.Seconds = *choices.seconds;
    if (choices.displayOrder) content.header.DisplayOrder = *choices.displayOrder;
    if (choices.effects) content.texts.Effect() = *choices.effects;
    if (choices.name) content.texts.SaverName() = *pack::utf8ToLatin1(*choices.name);
    if (!choices.captions)
        for (auto& item : content.items) item.record.CaptionText.clear();
}

enum class SourceKind { Manifest, Folder, Neither };

SourceKind sourceKind(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return SourceKind::Neither;
    if (S_ISDIR(info.st_mode)) return SourceKind::Folder;
    return S_ISREG(info.st_mode) ? SourceKind::Manifest : SourceKind::Neither;
}

// The show of a folder, its summary printed; nothing (and a message) when the
// folder holds nothing to show.
std::optional<pack::Manifest> folderManifest(const std::string& folder,
                                             const pack::FolderShowChoices& choices) {
    pack::FolderShow show = pack::showFromFolder(folder, choices);
    if (!show.ok) {
        fail(show.error);
        return std::nullopt;
    }
    for (const std::string& line : pack::folderShowSummary(show)) std::printf("%s\n", line.c_str());
    if (show.manifest.content.items.empty()) {
        fail(folder + " holds no picture or clip the player shows");
        return std::nullopt;
    }
    return std::move(show.manifest);
}

// Writes the saver (the player, then the package) or with packageOnly the
// package alone, beside output first and renamed into place once complete.
int writeSaver(const pack::Manifest& manifest, const std::string& output, bool packageOnly,
               const std::string& engine, const ItemSource& itemSource) {
    int engineFd = -1;
    if (!packageOnly) {
        engineFd = open(engine.c_str(), O_RDONLY | O_CLOEXEC);
        if (engineFd < 0)
            return fail("cannot read the player " + engine + ": " + std::strerror(errno));
    }
    std::string temporary = output + ".XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        if (engineFd >= 0) close(engineFd);
        return fail("cannot create " + output + ": " + std::strerror(errno));
    }
    const bool copied = packageOnly || copyFile(engineFd, fd);
    if (engineFd >= 0) close(engineFd);
    WriteResult result;
    if (copied) {
        pack::ProgressBar bar("building " + output);
        result = writePackage(
            fd, manifest.content, [&](int64_t done, int64_t total) { bar.update(done, total); },
            itemSource);
    } else {
        result.error = "cannot copy the player " + engine;
    }
    // A saver is a program; a package file is content, opened by the player.
    const mode_t mode = packageOnly ? 0644 : 0755;
    const mode_t mask = umask(0);
    umask(mask);
    const bool ok = result.ok && fchmod(fd, mode & ~mask) == 0 && fsync(fd) == 0 &&
                    close(fd) == 0 && rename(temporary.c_str(), output.c_str()) == 0;
    if (!ok) {
        unlink(temporary.c_str());
        return fail(result.ok ? "cannot write " + output + ": " + std::strerror(errno)
                              : result.error);
    }
    return 0;
}

int build(const std::vector<std::string>& arguments) {
    Options options;
    std::string error;
    if (!options.parse(arguments, joined({"-o", "--engine"}, kChoiceOptions),
                       joined({"--help", "--package-only"}, kChoiceFlags), error))
        return fail(error);
    if (options.get("--help")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (options.positional.size() != 1 || !options.get("-o")) return usage();
    const std::optional<pack::FolderShowChoices> choices = readChoices(options, error);
    if (!choices) return fail(error);
    const std::string source = options.positional[0];
    const std::string output = *options.get("-o");
    const bool packageOnly = options.get("--package-only").has_value();
    if (packageOnly && options.get("--engine"))
        return fail("--package-only writes no player: --engine has no use with it");
    const std::string engine = options.get("--engine").value_or(defaultEngine());

    pack::Manifest manifest;
    switch (sourceKind(source)) {
        case SourceKind::Folder: {
            std::optional<pack::Manifest> fromFolder = folderManifest(source, *choices);
            if (!fromFolder) return 1;
            manifest = std::move(*fromFolder);
            break;
        }
        case SourceKind::Manifest:
            manifest = pack::loadManifest(source);
            if (!manifest.ok) return fail(manifest.error);
            applyChoices(*choices, manifest.content);
            break;
        case SourceKind::Neither:
            return fail(source + " is neither a manifest file nor a folder");
    }
    std::vector<std::string> itemExtensions;
    for (const auto& item : manifest.content.items) itemExtensions.push_back(item.record.Ext);
    for (const std::string& warning : pack::metafileItemWarnings(itemExtensions))
        std::fprintf(stderr, "glimmora-pack: warning: %s\n", warning.c_str());
    const pack::ScratchFolder scratch;
    pack::UprightItems upright(manifest, scratch);
    const int status = writeSaver(
        manifest, output, packageOnly, engine,
        [&](size_t index, const Payload& planned) { return upright.payload(index, planned); });
    for (const std::string& note : upright.notes()) std::printf("%s\n", note.c_str());
    if (status == 0 && packageOnly && !output.ends_with(".glimmora"))
        std::printf("note: file managers open a package file by its name ending in .glimmora\n");
    if (status == 0 && packageOnly && !manifest.content.header.PresentationAllowed)
        std::printf(
            "note: PresentationAllowed is off: opened from the file manager, the package "
            "plays no presentation and says so\n");
    return status;
}

int newManifest(const std::vector<std::string>& arguments) {
    Options options;
    std::string error;
    if (!options.parse(arguments, joined({"-o"}, kChoiceOptions), kChoiceFlags, error))
        return fail(error);
    if (options.positional.size() != 1) return usage();
    const std::optional<pack::FolderShowChoices> choices = readChoices(options, error);
    if (!choices) return fail(error);
    const std::string folder = options.positional[0];
    if (sourceKind(folder) != SourceKind::Folder) return fail(folder + " is not a folder");
    const std::string output =
        options.get("-o").value_or((folder.ends_with('/') ? folder : folder + "/") + "saver.toml");

    pack::FolderShow show = pack::showFromFolder(folder, *choices);
    if (!show.ok) return fail(show.error);
    const std::vector<std::string> summary = pack::folderShowSummary(show);
    for (const std::string& line : summary) std::printf("%s\n", line.c_str());
    pack::ManifestText how;
    const size_t slash = output.find_last_of('/');
    how.folder = slash == std::string::npos ? "." : output.substr(0, slash + 1);
    how.comments = {"Made by glimmora-pack new from the folder " + folder + ".",
                    "Edit it, then: glimmora-pack build " + output + " -o SAVER", ""};
    how.comments.insert(how.comments.end(), summary.begin(), summary.end());
    const std::string text = pack::manifestText(show.manifest.content, how);
    // An edited manifest is the author's work: it is never replaced.
    const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return fail("cannot create " + output + ": " + std::strerror(errno) +
                    (errno == EEXIST ? " (remove it or name another file with -o)" : ""));
    const bool written = write(fd, text.data(), text.size()) == ssize_t(text.size());
    if (close(fd) != 0 || !written) {
        unlink(output.c_str());
        return fail("cannot write " + output);
    }
    std::printf("wrote %s\n", output.c_str());
    return 0;
}

int unpack(const std::vector<std::string>& arguments) {
    if (arguments.size() != 2) return usage();
    const pack::Unpacked unpacked = pack::unpackSaver(arguments[0], arguments[1]);
    if (!unpacked.ok) return fail(unpacked.error);
    for (const std::string& note : unpacked.notes)
        std::fprintf(stderr, "glimmora-pack: note: %s\n", note.c_str());
    std::printf("wrote %s\n", unpacked.manifest.c_str());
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
    if (command == "new") return newManifest(arguments);
    if (command == "unpack") return unpack(arguments);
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
