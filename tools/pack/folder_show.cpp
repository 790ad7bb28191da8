/*
 * Builds a manifest from the files lying directly in a folder. showFromFolder opens each directory
 * entry once, checks it and peeks at its two ends; a file that fails a check goes to leftOut with
 * a reason, and one that passes becomes an Entry among the items or the melodies. The manifest is
 * filled after sorting, so the records, keepOrientation and the counters follow the final order.
 * folderShowSummary later turns those counters into text, and the two parsers turn option texts
 * into the values that FolderShowChoices carries in.
 */
#include "tools/pack/folder_show.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <memory>
#include <tuple>

#include "tools/pack/folder_file_kind.h"
#include "tools/pack/latin1.h"
#include "tools/pack/picture_facts.h"

namespace glimmora::pack {

namespace {

// A caption from a title: white at the bottom centre, with a shadow, readable
// on any photo.
void setTitleCaption(ItemRecord& record, const std::string& title) {
    // Converting first makes every character one byte, so the cut below cannot split a UTF-8
    // sequence. The text keeps at most kShortTextFieldSize - 1 bytes.
    std::string text = utf8ToLatin1Lossy(title);
    if (text.size() > size_t(kShortTextFieldSize - 1)) text.resize(size_t(kShortTextFieldSize - 1));
    record.CaptionText = text;
    record.CaptionPosition = 5;
    record.CaptionColor = 0xFFFFFF;
    record.CaptionFontSize = 20;
    record.CaptionShadow = 1;
    record.CaptionMarginY = 24;
}

// Closes the descriptor on every way out of the loop body in showFromFolder. It must not be
// copied, since each copy would close the same descriptor.
struct FileCloser {
    int fd;
    ~FileCloser() { close(fd); }
};

// In a small file the two parts overlap or are the same bytes.
struct FileEnds {
    std::vector<uint8_t> head, tail;
};

// The first kPictureHeadBytes and the last kTrailerSearch bytes of the file:
// all that is read of it here.
bool readEnds(int fd, int64_t size, FileEnds& ends, std::string& error) {
    // pread carries its own offset, so the head and tail reads do not depend on a file position.
    // It may return fewer bytes than asked, hence the loop.
    auto readAt = [&](std::vector<uint8_t>& into, int64_t at, size_t count) {
        into.resize(count);
        size_t done = 0;
        while (done < count) {
            const ssize_t n = pread(fd, into.data() + done, count - done, off_t(at + done));
            // A signal interrupted the call before it read anything; done is unchanged, so the
            // same range is asked for again.
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                error = std::strerror(errno);
                return false;
            }
            // The file ended early, having shrunk since fstat. What was read is kept, and the
            // resize below drops the unread rest.
            if (n == 0) break;
            done += size_t(n);
        }
        into.resize(done);
        return true;
    };
    const size_t headSize = size_t(std::min<int64_t>(size, int64_t(kPictureHeadBytes)));
    if (!readAt(ends.head, 0, headSize)) return false;
    const size_t tailSize = size_t(std::min<int64_t>(size, int64_t(kTrailerSearch)));
    // The head already holds the whole file, so the tail is copied from it instead of read again.
    // With a 300-byte file and a trailer limit of 50, the tail is bytes 250 to 299. The inner min
    // keeps the iterator in range when the head came out shorter than the file's size.
    if (int64_t(headSize) == size) {
        ends.tail.assign(ends.head.end() - ptrdiff_t(std::min(tailSize, ends.head.size())),
                         ends.head.end());
        return true;
    }
    return readAt(ends.tail, size - int64_t(tailSize), tailSize);
}

// "YYYY:MM:DD HH:MM:SS" in the local time zone, as cameras keep their clocks.
std::optional<int64_t> captureSeconds(const std::string& taken) {
    std::tm time{};
    // All six numbers must be there: "2021:07:04 09:05" gives five and counts as no date. Text
    // after the seconds is ignored.
    if (std::sscanf(taken.c_str(), "%4d:%2d:%2d %2d:%2d:%2d", &time.tm_year, &time.tm_mon,
                    &time.tm_mday, &time.tm_hour, &time.tm_min, &time.tm_sec) != 6)
        return std::nullopt;
    // tm counts years from 1900 and months from 0: 2021:07 becomes 121 and 6.
    time.tm_year -= 1900;
    time.tm_mon -= 1;
    // A negative value lets mktime find out whether daylight saving applied on that day; with 0,
    // summer pictures would come out shifted against winter ones.
    time.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&time);
    // -1 is how mktime reports failure. The one real moment with that value, the last second
    // before 1970 UTC, is treated as undated too.
    if (seconds == std::time_t(-1)) return std::nullopt;
    return int64_t(seconds);
}

// What the directory pass learns of an accepted file, kept until the sorted entries become
// records.
struct Entry {
    std::string name;
    std::string path;
    // Not owned: it points at what folderFileType returned, which has to outlive the entry.
    const FolderFileType* type = nullptr;
    int64_t size = 0;
    int64_t taken = 0;  // seconds since 1970
    // False also when the picture has a date that captureSeconds cannot read; such items count in
    // datedByFileTime.
    bool datedByExif = false;
    std::optional<std::string> title;
};

// The last part of the path: "photos/trip//" gives "trip". For "." or an empty text the current
// directory's name is used, and "." stays if getcwd fails. The size test keeps "/" from being
// trimmed away.
std::string folderName(const std::string& folder) {
    std::string trimmed = folder;
    while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
    if (trimmed == "." || trimmed.empty()) {
        char cwd[4096];
        if (getcwd(cwd, sizeof cwd)) trimmed = cwd;
    }
    const size_t slash = trimmed.find_last_of('/');
    return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

// Decimal megabytes: 2147483647 bytes print as "2147.5 MB", the figure that the size error in
// showFromFolder names.
std::string megabytes(int64_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MB", double(bytes) / 1e6);
    return text;
}

// From an hour on the seconds are dropped: 3725 gives "1 h 02 min", while 125 gives "2 min 05 s".
std::string duration(int64_t seconds) {
    char text[32];
    if (seconds >= 3600)
        std::snprintf(text, sizeof text, "%lld h %02lld min", (long long)(seconds / 3600),
                      (long long)(seconds / 60 % 60));
    else
        std::snprintf(text, sizeof text, "%lld min %02lld s", (long long)(seconds / 60),
                      (long long)(seconds % 60));
    return text;
}

std::string plural(int count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

std::optional<std::string> parseEffectList(const std::string& text) {
    // Each effect is one byte holding its number, not a digit: "5,1,5" becomes the two bytes 1 and
    // 5.
    std::string set;
    if (text == "all") {
        for (int effect = 1; effect <= 120; ++effect) set += char(uint8_t(effect));
        return set;
    }
    std::vector<int> numbers;
    // The <= lets a part that starts at the very end be looked at, so an empty text and a trailing
    // comma are refused: after "1," at is 2, equal to the size, and the part is empty. For "1,5"
    // at runs 0, 2, 4 and the loop ends.
    for (size_t at = 0; at <= text.size();) {
        const size_t comma = std::min(text.find(',', at), text.size());
        const std::string part = text.substr(at, comma - at);
        char* end = nullptr;
        const long number = std::strtol(part.c_str(), &end, 10);
        // The end test refuses "5x". The range is checked while the number is still a long, so a
        // value too large for strtol, which comes back as the largest long, is refused before the
        // cast to int.
        if (part.empty() || *end != '\0' || number < 1 || number > 120) return std::nullopt;
        numbers.push_back(int(number));
        at = comma + 1;
    }
    // The effect set is ascending, each effect once.
    std::sort(numbers.begin(), numbers.end());
    // unique removes neighbouring duplicates, so it depends on the sort before it.
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    for (int number : numbers) set += char(uint8_t(number));
    return set;
}

std::optional<int32_t> parseDisplayOrder(const std::string& text) {
    // Digits and words lead to the same values. The comparison is exact, so "Random" with a
    // capital is not known.
    static constexpr std::array<std::pair<std::string_view, int32_t>, 6> kOrders = {
        {{"0", 0}, {"1", 1}, {"2", 2}, {"sequence", 0}, {"random", 1}, {"shuffle", 2}}};
    for (const auto& [name, order] : kOrders)
        if (text == name) return order;
    return std::nullopt;
}

// A file that cannot go in does not fail the whole; ok stays false when the folder cannot be
// opened or the result cannot be stored in a package. A folder with nothing usable still gives ok
// with no items, which folderManifest in main.cpp tests for.
FolderShow showFromFolder(const std::string& folder, const FolderShowChoices& choices) {
    FolderShow show;
    const std::unique_ptr<DIR, int (*)(DIR*)> directory(opendir(folder.c_str()), closedir);
    if (!directory) {
        show.error = "cannot read the folder " + folder + ": " + std::strerror(errno);
        return show;
    }
    const std::string prefix = folder.ends_with('/') ? folder : folder + "/";
    std::vector<Entry> items, melodies;
    while (const dirent* found = readdir(directory.get())) {
        const std::string name = found->d_name;
        // Names that begin with a dot are passed over without an entry in leftOut.
        if (name == "." || name == ".." || name.starts_with('.')) continue;
        Entry entry;
        entry.name = name;
        entry.path = prefix + name;
        // O_NONBLOCK: a pipe among the photos must not hold the build up.
        const int file = open(entry.path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (file < 0) {
            show.leftOut.push_back({name, std::string("cannot be read: ") + std::strerror(errno)});
            continue;
        }
        // Closed at the end of each round, so a large folder does not use up the descriptors.
        const FileCloser closer{file};
        struct stat info = {};
        // Asking the open descriptor rather than the path means that the file checked is the file
        // read below, even if the name is replaced meanwhile. If fstat fails, the zeroed mode is
        // no directory and the reason reads "not a regular file".
        if (fstat(file, &info) != 0 || !S_ISREG(info.st_mode)) {
            show.leftOut.push_back(
                {name, S_ISDIR(info.st_mode)
                           ? "a folder: only the files directly in " + folder + " go in"
                           : "not a regular file"});
            continue;
        }
        entry.type = &folderFileType(name);
        // Decided from the name before any content is read. A manifest gets its own hint because
        // it is built by naming it, not by lying in the folder.
        if (entry.type->kind == FolderFileKind::Unsupported) {
            show.leftOut.push_back(
                {name, name.ends_with(".toml")
                           ? "a manifest: glimmora-pack build " + entry.path + " builds from it"
                           : "unsupported: the player shows no such file"});
            continue;
        }
        entry.size = info.st_size;
        // Tested before the damage check, so that the reason says "empty" and not something about
        // a broken format.
        if (entry.size == 0) {
            show.leftOut.push_back({name, "empty"});
            continue;
        }
        FileEnds ends;
        std::string error;
        if (!readEnds(file, entry.size, ends, error)) {
            show.leftOut.push_back({name, "cannot be read: " + error});
            continue;
        }
        if (const auto damage = damageOf(*entry.type, ends.head, ends.tail)) {
            show.leftOut.push_back({name, *damage});
            continue;
        }
        // The modification time stands unless a picture's own date replaces it below; clips keep
        // it.
        entry.taken = int64_t(info.st_mtim.tv_sec);
        if (entry.type->kind == FolderFileKind::Picture) {
            const PictureFacts facts = readPictureFacts(ends.head);
            if (facts.captureTime)
                if (const auto seconds = captureSeconds(*facts.captureTime)) {
                    entry.taken = *seconds;
                    entry.datedByExif = true;
                }
            // Kept whatever the captions choice is; that choice is applied when the records are
            // made.
            entry.title = facts.title;
        }
        (entry.type->kind == FolderFileKind::Melody ? melodies : items).push_back(std::move(entry));
    }

    // Pictures taken within the same second fall back to the name. Names are unique in a folder,
    // so the order does not depend on readdir. They compare byte by byte: "IMG_10" comes before
    // "IMG_2".
    auto byTimeThenName = [](const Entry& a, const Entry& b) {
        return std::tie(a.taken, a.name) < std::tie(b.taken, b.name);
    };
    std::sort(items.begin(), items.end(), byTimeThenName);
    std::sort(melodies.begin(), melodies.end(),
              [](const Entry& a, const Entry& b) { return a.name < b.name; });
    std::sort(show.leftOut.begin(), show.leftOut.end(),
              [](const LeftOutFile& a, const LeftOutFile& b) { return a.name < b.name; });

    Manifest& manifest = show.manifest;
    PackageContent& content = manifest.content;
    // The defaults come first so that the choices below win over them.
    setManifestDefaults(content.header);
    // A shared package opens as a presentation; a folder's saver allows it.
    content.header.PresentationAllowed = 1;
    if (choices.seconds) content.header.Seconds = *choices.seconds;
    if (choices.displayOrder) content.header.DisplayOrder = *choices.displayOrder;
    if (choices.effects) content.texts.Effect() = *choices.effects;
    // Characters outside Latin-1 in a folder's name become '?'. A name from the command line was
    // already checked by readChoices in main.cpp.
    std::string name = utf8ToLatin1Lossy(choices.name.value_or(folderName(folder)));
    content.texts.SaverName() = name;

    int64_t storedAsIs = 0;  // bytes of the pieces stored as they are
    for (const Entry& entry : items) {
        PackagedPiece<ItemRecord> piece;
        piece.data.path = entry.path;
        piece.data.compress = entry.type->compress;
        // The extension keeps its dot and its case: "IMG_1.JPG" gives ".JPG". An accepted name
        // must contain a dot, because substr throws on npos.
        piece.record.Ext = entry.name.substr(entry.name.find_last_of('.'));
        if (choices.captions && entry.title) {
            setTitleCaption(piece.record, *entry.title);
            ++show.captions;
        }
        content.items.push_back(std::move(piece));
        // Runs parallel to content.items, one value for each item pushed; false lets the picture
        // be turned upright during the build.
        manifest.keepOrientation.push_back(false);
        (entry.type->kind == FolderFileKind::Clip ? show.clips : show.pictures) += 1;
        show.bytes += entry.size;
        // Compressed pieces are not counted, as their stored size is not known yet.
        if (!entry.type->compress) storedAsIs += entry.size;
        if (!entry.datedByExif) ++show.datedByFileTime;
    }
    for (const Entry& entry : melodies) {
        PackagedPiece<MelodyRecord> piece;
        piece.data.path = entry.path;
        piece.data.compress = entry.type->compress;
        piece.record.Ext = entry.name.substr(entry.name.find_last_of('.'));
        content.melodies.push_back(std::move(piece));
        ++show.melodies;
        show.bytes += entry.size;
        if (!entry.type->compress) storedAsIs += entry.size;
    }
    // Pieces stored as they are keep their size in the package, whose offsets
    // end at 2 GiB: a folder past that is refused before anything is written,
    // not after minutes of writing.
    if (storedAsIs > std::numeric_limits<int32_t>::max()) {
        show.error = "the pictures, clips and melodies of " + folder + " take " +
                     megabytes(storedAsIs) +
                     "; a saver holds at most 2147.5 MB: build from fewer or smaller files";
        return show;
    }
    // Extensions longer than the record's field hold cannot be named in a package.
    auto fits = [](const auto& piece) { return piece.record.Ext.size() <= size_t(kExtFieldSize); };
    if (!std::all_of(content.items.begin(), content.items.end(), fits) ||
        !std::all_of(content.melodies.begin(), content.melodies.end(), fits)) {
        show.error = "an extension longer than four letters cannot be stored";
        return show;
    }
    // Both flags are set last, so each early return above leaves them false.
    manifest.ok = true;
    show.ok = true;
    return show;
}

// Each string is one line, since newManifest in main.cpp also hands them to manifestText as
// comments.
std::vector<std::string> folderShowSummary(const FolderShow& show) {
    std::vector<std::string> lines;
    const PackageHeader& h = show.manifest.content.header;
    const int itemCount = show.pictures + show.clips;
    std::string in = plural(show.pictures, "picture", "pictures") + ", " +
                     plural(show.clips, "clip", "clips") + ", " +
                     plural(show.melodies, "melody", "melodies") + ", " +
                     plural(show.captions, "caption", "captions") + "; " + megabytes(show.bytes);
    lines.push_back("in the saver: " + in);
    // Clips add no time here because their length is not known: 12 pictures at 5 s give "1 min 00
    // s".
    std::string pass = "one pass: " + duration(int64_t(show.pictures) * h.Seconds) + " (" +
                       std::to_string(h.Seconds) + " s a picture";
    if (show.clips) pass += ", clips play to their end besides";
    lines.push_back(pass + ")");
    if (itemCount && show.datedByFileTime)
        lines.push_back(plural(show.datedByFileTime, "item", "items") +
                        " without a capture date, placed by the file's time");
    if (show.manifest.content.texts.Effect().empty())
        lines.push_back("transitions: none (choose with --effects 1,5,9 or --effects all)");
    for (const LeftOutFile& file : show.leftOut)
        lines.push_back("left out: " + file.name + ": " + file.reason);
    return lines;
}

}  // namespace glimmora::pack
