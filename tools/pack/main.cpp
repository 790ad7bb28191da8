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
#include <optional>
#include <string>
#include <vector>

#include "package/extract.h"
#include "package/reader.h"
#include "package/writer.h"
#include "tools/common/command_options.h"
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

// What the usage says after the commands' lines.
constexpr const char* kUsageNotes =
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

// The values of every command's options; each command's table fills its part.
struct PackValues {
    // Plain strings are operands and the output path, which the tables bind; the optional ones
    // tell "not given" apart from any text that was given.
    std::string source, folder, file, saver, output;
    std::optional<std::string> manifestOutput, engine, order, effects, name;
    int64_t seconds = 0;  // 0: not given
    bool packageOnly = false, noCaptions = false;
    // The piece numbers stay text here, because their upper limit is known only after extract has
    // read the package.
    std::optional<std::string> item, mask, sound, melody;
    bool preview = false, logo = false, backdrop = false, exitBanner = false;
};

using tools::Operand;
using tools::Option;
using tools::Presence;
using Options = std::vector<Option<PackValues>>;

// The choices of build and new for a folder of photos (they apply to a
// manifest's settings as well).
const Options kChoices = {
    {"--seconds", "N", &PackValues::seconds, "the seconds each picture shows, 1 to 3600",
     Presence::Optional, 1, 3600},
    {"--order", "sequence|random|shuffle", &PackValues::order,
     "the order of the pictures (or 0, 1, 2)"},
    {"--effects", "all|N,N,...", &PackValues::effects,
     "all, or effect numbers 1..120 (else pictures cut)"},
    {"--no-captions", "", &PackValues::noCaptions, "no captions from the pictures' titles"},
    {"--name", "NAME", &PackValues::name, "the saver's name (else the folder's)"},
};

// Takes the first list by value and appends to that copy, so kChoices stays whole for the next
// command. A command's own options come before the shared ones in the help.
Options joined(Options a, const Options& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const Operand<PackValues> kSource[] = {{"FOLDER|MANIFEST", &PackValues::source}};
// Objects at this level are initialised from top to bottom, so kChoices has to stand above the
// calls to joined that copy it.
const Options kBuildOptions = joined(
    {
        {"-o", "OUT", &PackValues::output, "the saver (or package) to write", Presence::Required},
        {"--package-only", "", &PackValues::packageOnly,
         "the package alone (a .glimmora file), no player"},
        {"--engine", "PATH", &PackValues::engine,
         "the player to copy (else the glimmora beside this tool)"},
    },
    kChoices);
const tools::CommandTable<PackValues> kBuild{"glimmora-pack", "build", "", kSource, kBuildOptions};

const Operand<PackValues> kFolder[] = {{"FOLDER", &PackValues::folder}};
// Here -o is not required; without it newManifest writes saver.toml into the folder itself.
const Options kNewOptions =
    joined({{"-o", "MANIFEST", &PackValues::manifestOutput, "the manifest to write"}}, kChoices);
const tools::CommandTable<PackValues> kNew{"glimmora-pack", "new", "", kFolder, kNewOptions};

const Operand<PackValues> kFile[] = {{"FILE", &PackValues::file}};
const tools::CommandTable<PackValues> kInspect{"glimmora-pack", "inspect", "", kFile, {}};

// extract tests these one after another and acts on the first that is set, so the command relies
// on one piece being named per call.
const Option<PackValues> kExtractOptions[] = {
    {"--item", "N", &PackValues::item, "item N, from 0", Presence::OneOf},
    {"--mask", "N", &PackValues::mask, "mask N, from 0", Presence::OneOf},
    {"--sound", "N", &PackValues::sound, "sound N, from 0", Presence::OneOf},
    {"--melody", "N", &PackValues::melody, "melody N, from 0", Presence::OneOf},
    {"--preview", "", &PackValues::preview, "the preview picture", Presence::OneOf},
    {"--logo", "", &PackValues::logo, "the logo", Presence::OneOf},
    {"--backdrop", "", &PackValues::backdrop, "the backdrop picture", Presence::OneOf},
    {"--exit-banner", "", &PackValues::exitBanner, "the exit banner", Presence::OneOf},
    {"-o", "PATH", &PackValues::output, "the file to write", Presence::Required},
};
const tools::CommandTable<PackValues> kExtract{"glimmora-pack", "extract", "", kFile,
                                               kExtractOptions};

// Positional: the saver comes first, then the folder to fill.
const Operand<PackValues> kUnpackOperands[] = {{"SAVER", &PackValues::saver},
                                               {"FOLDER", &PackValues::folder}};
const tools::CommandTable<PackValues> kUnpack{"glimmora-pack", "unpack", "", kUnpackOperands, {}};

// Used for the usage text alone. main picks commands with its own comparisons, so a new command
// has to be added in both places.
const tools::CommandTable<PackValues>* const kTables[] = {&kBuild, &kNew, &kInspect, &kExtract,
                                                          &kUnpack};

// Every command's line, the notes, then every command's options.
std::string usageText() {
    std::string text = "usage:\n";
    for (const auto* table : kTables) text += table->usageLine();
    text.append("\n").append(kUsageNotes);
    // Commands without options, inspect and unpack, get no heading of their own.
    for (const auto* table : kTables)
        if (!table->options.empty())
            text.append("\n")
                .append(table->command)
                .append(":\n")
                .append(table->describe().options);
    return text;
}

// Gives back 1 so that a command can report and leave in one statement. folderManifest uses it for
// the message alone and ignores the value.
int fail(const std::string& message) {
    std::fprintf(stderr, "glimmora-pack: %s\n", message.c_str());
    return 1;
}

// For a call that was not understood: the text goes to stderr and the status is 2, unlike --help,
// which prints to stdout and gives 0.
int usage() {
    std::fputs(usageText().c_str(), stderr);
    return 2;
}

// Parses a command's arguments by its table. Nothing when the command goes
// on; else the exit status: 0 after --help, 2 with the usage when something
// is missing, 1 for a bad option or value.
std::optional<int> parseCommandLine(const tools::CommandTable<PackValues>& table,
                                    const std::vector<std::string>& arguments, PackValues& values) {
    // The values are meant to be used only when this ends in ProblemKind::None; for every other
    // kind the callers return at once.
    const tools::Problem problem = table.parse(arguments, values);
    switch (problem.kind) {
        case tools::ProblemKind::None:
            return std::nullopt;
        case tools::ProblemKind::HelpWanted:
            std::fputs(usageText().c_str(), stdout);
            return 0;
        case tools::ProblemKind::Incomplete:
            std::fprintf(stderr, "glimmora-pack %s: %s\n", std::string(table.command).c_str(),
                         problem.message.c_str());
            return usage();
        // Leaves the switch for the fail below, status 1; the other kinds return from inside it.
        case tools::ProblemKind::BadOption:
            break;
    }
    return fail(problem.message);
}

// Looks for the player in the directory of the running program: /opt/tools/glimmora-pack gives
// /opt/tools/glimmora. If the link cannot be read, the bare name is returned, which open resolves
// against the current directory and not through PATH.
std::string defaultEngine() {
    char self[PATH_MAX];
    // readlink does not end its text with a zero byte, so the string below is built from the
    // returned length.
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return "glimmora";
    std::string path(self, size_t(n));
    return path.substr(0, path.find_last_of('/') + 1) + "glimmora";
}

// Copies from the current position of one descriptor to that of the other until the source ends.
// Afterwards the target stands just behind the last byte copied. False means a read or write
// failed, possibly with part of the data already written.
bool copyFile(int from, int to) {
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = read(from, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        // write may take less than it is given, so the rest of the buffer is offered again from
        // where it stopped.
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = write(to, buffer + done, size_t(n - done));
            if (w < 0 && errno == EINTR) continue;
            // Zero counts as failure too; otherwise a target that accepts nothing would keep this
            // loop running forever.
            if (w <= 0) return false;
            done += w;
        }
    }
}

// Shared by build and new. Nothing is returned, and error is set, on the first choice that cannot
// be read; both commands call it before touching the source, so a mistyped option costs no work.
std::optional<pack::FolderShowChoices> readChoices(const PackValues& values, std::string& error) {
    pack::FolderShowChoices choices;
    // The option's range starts at 1, so 0 can stand for "not given". Its upper limit of 3600
    // makes the narrowing cast exact.
    if (values.seconds != 0) choices.seconds = int32_t(values.seconds);
    if (values.order) {
        choices.displayOrder = pack::parseDisplayOrder(*values.order);
        // Without this test a mistyped order would look the same as one not given, and the default
        // would be used without a word. The effects below are handled alike.
        if (!choices.displayOrder) {
            error = "--order needs sequence, random or shuffle (0, 1, 2), not \"" + *values.order +
                    "\"";
            return std::nullopt;
        }
    }
    if (values.effects) {
        choices.effects = pack::parseEffectList(*values.effects);
        if (!choices.effects) {
            error = "--effects needs all or effect numbers 1..120 with commas between, not \"" +
                    *values.effects + "\"";
            return std::nullopt;
        }
    }
    choices.captions = !values.noCaptions;
    if (values.name) {
        // The strict conversion serves as a test here, so a typed name is refused rather than
        // stored with '?' in it. applyChoices relies on this check.
        if (!pack::utf8ToLatin1(*values.name)) {
            error = "--name needs a name of Latin-1 characters";
            return std::nullopt;
        }
        // Stays UTF-8; showFromFolder or applyChoices converts it when the text is stored.
        choices.name = *values.name;
    }
    return choices;
}

// A manifest's settings with the choices given on the command line over them.
void applyChoices(const pack::FolderShowChoices& choices, PackageContent& content) {
    // A choice that was not given leaves the manifest's setting alone. This is for manifests only,
    // since showFromFolder applies the same choices itself.
    if (choices.seconds) content.header.Seconds = *choices.seconds;
    if (choices.displayOrder) content.header.DisplayOrder = *choices.displayOrder;
    if (choices.effects) content.texts.Effect() = *choices.effects;
    // The dereference is valid only because readChoices has refused names that do not convert;
    // choices filled in any other way need the same check first.
    if (choices.name) content.texts.SaverName() = *pack::utf8ToLatin1(*choices.name);
    // Clears every item's caption, also those written by hand in the manifest. With captions left
    // on, nothing is added to a manifest's items.
    if (!choices.captions)
        for (auto& item : content.items) item.record.CaptionText.clear();
}

enum class SourceKind { Manifest, Folder, Neither };

// stat follows symbolic links, so a link to a folder counts as a folder. A path that is missing or
// cannot be examined is Neither, as are devices and pipes.
SourceKind sourceKind(const std::string& path) {
    struct stat info = {};
    if (stat(path.c_str(), &info) != 0) return SourceKind::Neither;
    if (S_ISDIR(info.st_mode)) return SourceKind::Folder;
    return S_ISREG(info.st_mode) ? SourceKind::Manifest : SourceKind::Neither;
}

// The show of a folder, its summary printed; nothing (and a message) when the
// folder holds nothing to show.
std::optional<pack::Manifest> folderManifest(const std::string& folder,
                                             const pack::FolderShowChoices& choices) {
    // Not const, so that the manifest can be moved out of it at the end.
    pack::FolderShow show = pack::showFromFolder(folder, choices);
    if (!show.ok) {
        fail(show.error);
        return std::nullopt;
    }
    // Printed before the test for items, so that a folder with nothing usable still shows why each
    // file was left out.
    for (const std::string& line : pack::folderShowSummary(show)) std::printf("%s\n", line.c_str());
    // Melodies alone are not enough: a folder of sound files ends here.
    if (show.manifest.content.items.empty()) {
        fail(folder + " holds no picture or clip the player shows");
        return std::nullopt;
    }
    // The move has to be written out, because returning a member of a local object would otherwise
    // copy it.
    return std::move(show.manifest);
}

// Writes the saver (the player, then the package) or with packageOnly the
// package alone, beside output first and renamed into place once complete.
int writeSaver(const pack::Manifest& manifest, const std::string& output, bool packageOnly,
               const std::string& engine, const ItemSource& itemSource) {
    // -1 stands for "no player open" and is tested before each close.
    int engineFd = -1;
    if (!packageOnly) {
        // Opened before the temporary file is created, so a wrong path to the player leaves
        // nothing behind on the disk.
        engineFd = open(engine.c_str(), O_RDONLY | O_CLOEXEC);
        if (engineFd < 0)
            return fail("cannot read the player " + engine + ": " + std::strerror(errno));
    }
    // The temporary file lies in the output's own folder because rename cannot cross file systems.
    // mkostemp replaces the six X in place, so this string holds the real name for the later
    // rename or unlink.
    std::string temporary = output + ".XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        if (engineFd >= 0) close(engineFd);
        return fail("cannot create " + output + ": " + std::strerror(errno));
    }
    // With packageOnly the copy is skipped and counts as done; engineFd is -1 then and must not be
    // read from.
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
    // The mask can only be read by setting it, so it is set to 0 and put back at once. It belongs
    // to the whole process: a file created by another thread in between would get the wrong mode.
    const mode_t mask = umask(0);
    umask(mask);
    // mkostemp creates the file for its owner alone, so the usual mode is set here: with a mask of
    // 027 a saver gets 0750. The order matters: the data is on the disk and the file closed before
    // rename shows it under its final name, and until then an earlier file of that name stays
    // untouched. The first step that fails stops the rest.
    const bool ok = result.ok && fchmod(fd, mode & ~mask) == 0 && fsync(fd) == 0 &&
                    close(fd) == 0 && rename(temporary.c_str(), output.c_str()) == 0;
    if (!ok) {
        // The half-written file goes away, whether the copy, the package or one of the last steps
        // failed.
        unlink(temporary.c_str());
        return fail(result.ok ? "cannot write " + output + ": " + std::strerror(errno)
                              : result.error);
    }
    return 0;
}

// Settles the options first, then gets a manifest from either kind of source, and from there
// treats both alike: warnings, writing, notes. The status is that of writeSaver.
int build(const std::vector<std::string>& arguments) {
    PackValues values;
    if (const std::optional<int> status = parseCommandLine(kBuild, arguments, values))
        return *status;
    std::string error;
    const std::optional<pack::FolderShowChoices> choices = readChoices(values, error);
    if (!choices) return fail(error);
    const std::string& source = values.source;
    const std::string& output = values.output;
    const bool packageOnly = values.packageOnly;
    // Refused rather than ignored, as the two options contradict each other.
    if (packageOnly && values.engine)
        return fail("--package-only writes no player: --engine has no use with it");
    // Worked out even for a package alone, where writeSaver does not open it.
    const std::string engine = values.engine.value_or(defaultEngine());

    pack::Manifest manifest;
    switch (sourceKind(source)) {
        case SourceKind::Folder: {
            std::optional<pack::Manifest> fromFolder = folderManifest(source, *choices);
            // folderManifest has already printed the reason.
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
    // Collected in item order, so that a position in this list is the item's number. The warnings
    // go to stderr and do not stop the build.
    std::vector<std::string> itemExtensions;
    for (const auto& item : manifest.content.items) itemExtensions.push_back(item.record.Ext);
    for (const std::string& warning : pack::metafileItemWarnings(itemExtensions))
        std::fprintf(stderr, "glimmora-pack: warning: %s\n", warning.c_str());
    // Must be declared before upright, which is given it: locals are destroyed in reverse order,
    // so the scratch folder outlives its user.
    const pack::ScratchFolder scratch;
    pack::UprightItems upright(manifest, scratch);
    // The lambda refers to upright, which is asked for an item's data while the package is being
    // written. That is why its notes are read after this call and not before.
    const int status = writeSaver(
        manifest, output, packageOnly, engine,
        [&](size_t index, const Payload& planned) { return upright.payload(index, planned); });
    for (const std::string& note : upright.notes()) std::printf("%s\n", note.c_str());
    // The notes on the finished file are printed only after success, since otherwise there is no
    // file to speak of.
    if (status == 0 && packageOnly && !output.ends_with(".glimmora"))
        std::printf("note: file managers open a package file by its name ending in .glimmora\n");
    if (status == 0 && packageOnly && !manifest.content.header.PresentationAllowed)
        std::printf(
            "note: PresentationAllowed is off: opened from the file manager, the package "
            "plays no presentation and says so\n");
    return status;
}

// Runs the same folder pass as build but writes the manifest as text instead of a saver. A folder
// without items is not refused here.
int newManifest(const std::vector<std::string>& arguments) {
    PackValues values;
    if (const std::optional<int> status = parseCommandLine(kNew, arguments, values)) return *status;
    std::string error;
    const std::optional<pack::FolderShowChoices> choices = readChoices(values, error);
    if (!choices) return fail(error);
    const std::string& folder = values.folder;
    // Unlike build, this command has no use for a manifest as its source.
    if (sourceKind(folder) != SourceKind::Folder) return fail(folder + " is not a folder");
    // "photos" and "photos/" both give "photos/saver.toml".
    const std::string output = values.manifestOutput.value_or(
        (folder.ends_with('/') ? folder : folder + "/") + "saver.toml");

    pack::FolderShow show = pack::showFromFolder(folder, *choices);
    if (!show.ok) return fail(show.error);
    // Kept in a variable because it is used twice: printed here and added to the manifest's
    // comments below.
    const std::vector<std::string> summary = pack::folderShowSummary(show);
    for (const std::string& line : summary) std::printf("%s\n", line.c_str());
    pack::ManifestText how;
    const size_t slash = output.find_last_of('/');
    // The folder the manifest will lie in, slash included: "photos/saver.toml" gives "photos/",
    // and a bare file name gives ".".
    how.folder = slash == std::string::npos ? "." : output.substr(0, slash + 1);
    how.comments = {"Made by glimmora-pack new from the folder " + folder + ".",
                    "Edit it, then: glimmora-pack build " + output + " -o SAVER", ""};
    how.comments.insert(how.comments.end(), summary.begin(), summary.end());
    const std::string text = pack::manifestText(show.manifest.content, how);
    // An edited manifest is the author's work: it is never replaced.
    const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    // O_EXCL makes the test for an existing file and the creation a single step, so a file that
    // appears in between is not overwritten either; the EEXIST hint tells the user the way out.
    if (fd < 0)
        return fail("cannot create " + output + ": " + std::strerror(errno) +
                    (errno == EEXIST ? " (remove it or name another file with -o)" : ""));
    // A write that takes only part of the text counts as failed; there is no second attempt for
    // the rest.
    const bool written = write(fd, text.data(), text.size()) == ssize_t(text.size());
    // close stands first so that it runs even when the write has failed; it can itself report a
    // late write error.
    if (close(fd) != 0 || !written) {
        // Removing the file cannot hit someone's earlier work, because O_EXCL guarantees that this
        // call created it.
        unlink(output.c_str());
        return fail("cannot write " + output);
    }
    std::printf("wrote %s\n", output.c_str());
    return 0;
}

// Notes go to stderr, so that stdout carries nothing but the line with the manifest's path.
int unpack(const std::vector<std::string>& arguments) {
    PackValues values;
    if (const std::optional<int> status = parseCommandLine(kUnpack, arguments, values))
        return *status;
    const pack::Unpacked unpacked = pack::unpackSaver(values.saver, values.folder);
    if (!unpacked.ok) return fail(unpacked.error);
    for (const std::string& note : unpacked.notes)
        std::fprintf(stderr, "glimmora-pack: note: %s\n", note.c_str());
    std::printf("wrote %s\n", unpacked.manifest.c_str());
    return 0;
}

// stdout receives the JSON alone and the warnings go to stderr, so the output can be piped into
// another program. Warnings leave the status at 0; only a file that cannot be read gives 1.
int inspect(const std::vector<std::string>& arguments) {
    PackValues values;
    if (const std::optional<int> status = parseCommandLine(kInspect, arguments, values))
        return *status;
    Package package;
    const ReadResult read = readPackage(values.file, ReadMode::Full, package);
    if (!read.ok) return fail(values.file + ": " + read.error);
    std::fputs(pack::packageToJson(package, pack::carriedOrientations(package)).c_str(), stdout);
    for (const std::string& warning : pack::packageWarnings(package))
        std::fprintf(stderr, "glimmora-pack: warning: %s\n", warning.c_str());
    return 0;
}

// Turns the one chosen option into an ExtractRequest and carries it out. Numbered pieces are
// checked against the package's counts, single pieces by their stored size.
int extract(const std::vector<std::string>& arguments) {
    PackValues values;
    if (const std::optional<int> status = parseCommandLine(kExtract, arguments, values))
        return *status;
    const std::string& target = values.output;
    Package package;
    const ReadResult read = readPackage(values.file, ReadMode::Full, package);
    if (!read.ok) return fail(values.file + ": " + read.error);

    // Stays empty when a number is not valid, so that one message further down serves all four
    // numbered kinds.
    std::optional<ExtractRequest> request;
    // The index the option gives, when the package has that many.
    auto index = [&](const std::optional<std::string>& given,
                     size_t count) -> std::optional<size_t> {
        // An option that was not given becomes an empty text, which the test below refuses.
        const std::string text = given.value_or("");
        char* end = nullptr;
        const long value = std::strtol(text.c_str(), &end, 10);
        // The sign is tested before the cast, as -1 would turn into a huge size_t. With a count of
        // 3 the numbers 0 to 2 pass; "2x" fails on the character left over.
        if (text.empty() || *end != '\0' || value < 0 || size_t(value) >= count)
            return std::nullopt;
        return size_t(value);
    };
    const PackageHeader& h = package.header;
    std::string piece;  // what the message of a missing piece calls it
    if (values.item) {
        piece = "item";
        if (auto i = index(values.item, package.items.size()))
            request = itemRequest(package, package.items[*i], target);
    } else if (values.mask) {
        piece = "mask";
        if (auto i = index(values.mask, package.masks.size()))
            request = maskRequest(package, package.masks[*i], target);
    } else if (values.sound) {
        piece = "sound";
        if (auto i = index(values.sound, package.sounds.size()))
            request = soundRequest(package, package.sounds[*i], target);
    } else if (values.melody) {
        piece = "melody";
        if (auto i = index(values.melody, package.melodies.size()))
            request = melodyRequest(package, package.melodies[*i], target);
    } else if (values.preview) {
        // A size of zero or less means that the package lacks this piece. The single pieces have
        // no number to get wrong, so each reports its absence itself.
        if (h.PreviewSize <= 0) return fail("the package has no preview picture");
        request = previewRequest(package, target);
    } else if (values.logo) {
        if (h.LogoStoredSize <= 0) return fail("the package has no logo");
        request = logoRequest(package, target);
    } else if (values.backdrop) {
        if (h.BackdropPictureStoredSize <= 0) return fail("the package has no backdrop picture");
        request = backdropRequest(package, target);
    } else if (values.exitBanner) {
        if (h.ExitBannerStoredSize <= 0) return fail("the package has no exit banner");
        request = exitBannerRequest(package, target);
    }
    // Reached without a request when a number was malformed or too large, for example "no such
    // mask in the package".
    if (!request) return fail("no such " + piece + " in the package");

    pack::ProgressBar bar("extracting " + target);
    // The full size is taken before the start, so the bar can set the bytes written so far against
    // it.
    const int64_t total = request->size;
    if (!Extract(*request, [&](int64_t written) { bar.update(written, total); }))
        return fail("cannot extract to " + target);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Makes sure that argv[1] exists and that argv + 2 is a valid start; with a command alone the
    // argument list is simply empty.
    if (argc < 2) return usage();
    const std::string command = argv[1];
    const std::vector<std::string> arguments(argv + 2, argv + argc);
    if (command == "build") return build(arguments);
    if (command == "inspect") return inspect(arguments);
    if (command == "extract") return extract(arguments);
    if (command == "new") return newManifest(arguments);
    if (command == "unpack") return unpack(arguments);
    // Only as the first word; --help after a command is handled by parseCommandLine, with the same
    // text and status.
    if (command == "--help" || command == "-h") {
        std::fputs(usageText().c_str(), stdout);
        return 0;
    }
    if (command == "--version") {
        std::printf("glimmora-pack %s\n", GLIMMORA_VERSION);
        return 0;
    }
    // The name is reported first, then the usage follows on stderr with status 2, as for a call
    // without any command.
    std::fprintf(stderr, "glimmora-pack: unknown command %s\n", command.c_str());
    return usage();
}
