/*
 * Turns a TOML manifest into the content of a package, or into one line of error text.
 * loadManifest drives it: the raw text is screened and parsed, defaults go into the header, and
 * then each top-level key is sent to a reader for pieces, single files, texts or header fields.
 * The readers report bad input by throwing ManifestError, which loadManifest catches and stores in
 * the result. Files are only looked up with stat here; payloads keep their path, not their bytes.
 * The flag tomlAssumptionBroken links the parser's checks to loadManifest, which clears it before
 * parsing and reads it afterwards.
 */
#include "tools/pack/manifest.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <set>
#include <stdexcept>

#include "tools/pack/latin1.h"

namespace glimmora::pack {
// Set when one of toml++'s checks of its own state does not hold.
thread_local bool tomlAssumptionBroken = false;
}  // namespace glimmora::pack

// toml++ 3.3.0 (Debian 12's) checks assumptions about its parser's state with
// TOML_ASSERT and, where NDEBUG is defined, takes them for granted instead:
// undefined behaviour where they do not hold, and some invalid manifests
// ("[#", "[~item]") break them. Here they are always checked; the parser goes
// on as it would without the check (it reports such input as an error), and a
// manifest that broke one is refused. The checks sit in functions that may not
// throw, so a flag says it.
#pragma push_macro("NDEBUG")
#undef NDEBUG
// The macro only ever sets the flag and never clears it, so one failed check stays visible until
// loadManifest resets it. The whole is an expression cast to void, so it can stand wherever a
// plain assert would.
#define TOML_ASSERT(expr) \
    static_cast<void>(static_cast<bool>(expr) || (glimmora::pack::tomlAssumptionBroken = true))
#include <toml++/toml.h>
#pragma pop_macro("NDEBUG")

namespace glimmora::pack {

namespace {

// Carries the finished message for the user from any depth of the readers to loadManifest. The
// only handler there is for this type, so other exceptions, such as a failed allocation, pass
// through to the caller.
struct ManifestError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Fields the writer computes from the files; a manifest may not set them.
const std::set<std::string> kComputedHeaderFields = {"PackageSize",
                                                     "PictureCount",
                                                     "MelodyCount",
                                                     "MaskCount",
                                                     "PictureTableSize",
                                                     "BackdropPictureStoredSize",
                                                     "BackdropPictureSize",
                                                     "MaskTableSize",
                                                     "PreviewSize",
                                                     "MelodySectionSize",
                                                     "ConfigBannerSize",
                                                     "ItemDataSize",
                                                     "ExitBannerStoredSize",
                                                     "ExitBannerSize",
                                                     "LogoSize",
                                                     "LogoStoredSize",
                                                     "EnterSoundTableSize",
                                                     "EnterSoundCount",
                                                     "BackdropPictureExt",
                                                     "ExitBannerExt",
                                                     "LogoExt"};
// Shared by the item, mask, sound and melody records. A name listed here that a given record type
// lacks is reported as an unknown key, because setNamedField looks for the field first.
const std::set<std::string> kComputedRecordFields = {"Offset", "Size", "StoredSize", "Ext",
                                                     "SoundExt"};

// Ties a top-level key to the payload it fills through a member pointer, so that a single branch
// in loadManifest serves all of these keys.
struct FileKey {
    const char* key;
    Payload PackageContent::*payload;
};
const std::array<FileKey, 5> kFileKeys = {{
    {"preview", &PackageContent::preview},
    {"logo", &PackageContent::logo},
    {"backdrop", &PackageContent::backdrop},
    {"exit_banner", &PackageContent::exitBanner},
    {"config_banner", &PackageContent::configBanner},
}};

}  // namespace

// Covers header and record fields together, so it does not tell which of the two a name belongs
// to. The copy is needed because a std::set of std::string with the default ordering cannot be
// searched by string_view.
bool isComputedField(std::string_view name) {
    const std::string key(name);
    return kComputedHeaderFields.contains(key) || kComputedRecordFields.contains(key);
}

// What a manifest that leaves a setting out gets: the configuration dialog's
// design state (every exit condition on, Loop on, speed 4, 5 seconds,
// sequential, "Resize to fit screen"). A package written with zeros there
// would give a saver that nothing can end.
void setManifestDefaults(PackageHeader& h) {
    // These must be in place before the keys are read, since a key in the manifest simply
    // overwrites the value set here.
    h.Seconds = 5;
    h.DisplayOrder = 0;
    h.Stretch = 0;
    h.DesktopStart = 0;
    h.EffectSpeed = 4;
    h.Loop = 1;
    h.ShuffleMelody = 0;
    h.Mute = 0;
    h.PlayOneRandom = 0;
    h.ExitMouseMove = 1;
    h.ExitMouseButton = 1;
    h.ExitKeyboard = 1;
    h.ExitESC = 1;
    h.DisableTwoMonitors = 0;
}

namespace {

// The "where" text is the place in the manifest, such as "item[2].file", and starts each message.
// TOML strings are UTF-8; after the conversion each character is one byte, which is what lets
// setField compare a byte count with a limit in characters.
std::string latin1Text(const toml::node& node, const std::string& where) {
    const auto* text = node.as_string();
    if (!text) throw ManifestError(where + ": expected a string");
    const std::optional<std::string> converted = utf8ToLatin1(text->get());
    if (!converted) throw ManifestError(where + ": only Latin-1 characters fit in a package text");
    return *converted;
}

// An effect set: an array of effect numbers, one byte each.
std::string effectSet(const toml::node& node, const std::string& where) {
    // The order and any repeats are kept, and an empty array gives an empty set.
    const auto* array = node.as_array();
    if (!array) throw ManifestError(where + ": expected an array of effect numbers");
    std::string set;
    for (const toml::node& element : *array) {
        const auto* number = element.as_integer();
        // The lower limit also keeps zero bytes out of the string.
        if (!number || number->get() < 1 || number->get() > 120)
            throw ManifestError(where + ": effect numbers are 1..120");
        // The number itself becomes the byte, not its digits: [1, 65] gives two bytes, 0x01 and
        // 0x41.
        set += char(uint8_t(number->get()));
    }
    return set;
}

int64_t integerValue(const toml::node& node, const std::string& where, int64_t low, int64_t high) {
    // Flags may be written as true or false, or as numbers. This path skips the range check, so a
    // caller's range has to include 0 and 1, as both ranges in setField do.
    if (const auto* flag = node.as_boolean()) return flag->get() ? 1 : 0;
    const auto* number = node.as_integer();
    if (!number) throw ManifestError(where + ": expected a number");
    if (number->get() < low || number->get() > high)
        throw ManifestError(where + ": " + std::to_string(number->get()) + " is out of range");
    return number->get();
}

// The type of the member pointer held by the field decides how the TOML value is read and which
// limits apply.
template <typename Record>
void setField(Record& record, const Field<Record>& field, const toml::node& node,
              const std::string& where) {
    if (auto* number = std::get_if<int32_t Record::*>(&field.member)) {
        // Colours are often written as 0x... values above INT32_MAX: keep their bits.
        const int64_t value = integerValue(node, where, std::numeric_limits<int32_t>::min(),
                                           std::numeric_limits<uint32_t>::max());
        // Going through uint32_t keeps the low 32 bits: 0xFFFFFFFF is read as 4294967295 and
        // stored as -1, and a plain -1 ends up the same.
        record.** number = int32_t(uint32_t(value));
    } else if (auto* byte = std::get_if<uint8_t Record::*>(&field.member)) {
        record.** byte = uint8_t(integerValue(node, where, 0, 255));
    } else if (auto* text = std::get_if<std::string Record::*>(&field.member)) {
        std::string value = std::string(field.name) == "ItemEffect" ? effectSet(node, where)
                                                                    : latin1Text(node, where);
        // One byte of the field's size is held back, so a field of size 32 takes at most 31
        // characters.
        if (int(value.size()) > field.size - 1)
            throw ManifestError(where + ": longer than " + std::to_string(field.size - 1) +
                                " characters");
        record.** text = std::move(value);
    }
}

// Returns false for a name that is not in the field table, or is reserved there, and leaves the
// wording of that error to the caller. A known field with a computed or bad value throws instead.
template <typename Record>
bool setNamedField(Record& record, const std::vector<Field<Record>>& fields,
                   const std::set<std::string>& computed, const std::string& name,
                   const toml::node& node, const std::string& where) {
    const auto field = std::find_if(fields.begin(), fields.end(), [&](const Field<Record>& f) {
        return name == f.name && f.kind != FieldKind::Reserved;
    });
    if (field == fields.end()) return false;
    if (computed.contains(name))
        throw ManifestError(where + ": computed from the files, cannot be set");
    setField(record, *field, node, where);
    return true;
}

// The result keeps its dot and its case: "art/pic.JPG" gives ".JPG". The limit counts the dot,
// which is why the message names one character less.
std::string fileExtension(const std::string& path, size_t maxLength, const std::string& where) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    // A dot before the last slash belongs to a folder, so "set.1/pic" has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        throw ManifestError(where + ": " + path + " has no file extension");
    std::string extension = path.substr(dot);
    if (extension.size() > maxLength)
        throw ManifestError(where + ": the extension " + extension + " is longer than " +
                            std::to_string(maxLength - 1) + " characters");
    return extension;
}

Payload filePayload(const std::string& folder, const toml::node& node, const std::string& where) {
    const auto* name = node.as_string();
    if (!name) throw ManifestError(where + ": expected a file name");
    Payload payload;
    // The folder is empty or ends in a slash, so it can be joined directly: "art/" and "a.bmp"
    // give "art/a.bmp". A name starting with a slash is used as it stands.
    payload.path = name->get().starts_with('/') ? name->get() : folder + name->get();
    // The word struct is needed because the function stat has the same name and hides the type.
    struct stat info {};
    // The result of stat is tested first, since info is only filled in when the call succeeds.
    // Folders and devices count as missing; a symbolic link is followed to its target.
    if (stat(payload.path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        throw ManifestError(where + ": missing file " + payload.path);
    // A record of size 0 would make the player read on into the next piece.
    if (info.st_size == 0) throw ManifestError(where + ": " + payload.path + " is empty");
    return payload;
}

// One [[item]], [[mask]], [[sound]] or [[melody]] table.
template <typename Record>
PackagedPiece<Record> readPiece(const toml::table& table, const std::vector<Field<Record>>& fields,
                                const std::string& folder, const std::string& where) {
    PackagedPiece<Record> piece;
    // The file is fetched ahead of the loop because it is the one required key; the loop then
    // passes over it.
    const toml::node* file = table.get("file");
    if (!file) throw ManifestError(where + ": missing key 'file'");
    piece.data = filePayload(folder, *file, where + ".file");
    for (const auto& [key, node] : table) {
        const std::string name(key.str());
        if (name == "file") continue;
        if (name == "compress") {
            const auto* flag = node.as_boolean();
            if (!flag) throw ManifestError(where + ".compress: expected true or false");
            piece.data.compress = flag->get();
            continue;
        }
        // Whatever is neither "file" nor "compress" has to be a field of the record, so a misspelt
        // key stops the build instead of being ignored.
        if (!setNamedField(piece.record, fields, kComputedRecordFields, name, node,
                           where + "." + name))
            throw ManifestError(where + ": unknown key '" + name + "'");
    }
    return piece;
}

template <typename Record>
std::vector<PackagedPiece<Record>> readPieces(const toml::node& node,
                                              const std::vector<Field<Record>>& fields,
                                              const std::string& folder, const std::string& kind) {
    // A single [item] table is not an array and is refused here, even if only one piece is wanted.
    const auto* array = node.as_array();
    if (!array) throw ManifestError(kind + ": expected an array of tables ([[" + kind + "]])");
    std::vector<PackagedPiece<Record>> pieces;
    for (size_t i = 0; i < array->size(); ++i) {
        const std::string where = kind + "[" + std::to_string(i) + "]";
        const auto* table = (*array)[i].as_table();
        if (!table) throw ManifestError(where + ": expected a table");
        // Any bad element throws, so on return piece i comes from array element i. The mask branch
        // of loadManifest relies on that.
        pieces.push_back(readPiece(*table, fields, folder, where));
    }
    return pieces;
}

// Takes the keep_orientation keys out of the [[item]] tables: they steer the build
// and are no record field.
std::vector<bool> takeKeepOrientation(toml::table& root) {
    // Gives one entry per array element, in order. It has to run before the items are read,
    // because readPiece would refuse keep_orientation as an unknown key.
    std::vector<bool> keep;
    toml::array* items = root["item"].as_array();
    // A missing "item" and one of the wrong type both end here; the latter is reported later by
    // readPieces.
    if (!items) return keep;
    for (size_t i = 0; i < items->size(); ++i) {
        toml::table* table = (*items)[i].as_table();
        const toml::node* node = table ? table->get("keep_orientation") : nullptr;
        // The default goes in before anything can skip the element, so the indexes stay in step
        // with the items.
        keep.push_back(false);
        if (!node) continue;
        const auto* flag = node->as_boolean();
        if (!flag)
            throw ManifestError("item[" + std::to_string(i) +
                                "].keep_orientation: expected true or false");
        // The value is copied before the erase, which destroys the node that flag points to.
        keep.back() = flag->get();
        table->erase("keep_orientation");
    }
    return keep;
}

// The line of the first byte above 127 outside the strings and comments of a
// TOML text (after a leading byte order mark), where TOML allows none; 0 when
// there is none. Debian 12's toml++ (3.3.0) reaches undefined behaviour (an
// unreachable branch of its Unicode whitespace table) on some such characters,
// "é" or "Ù" after a key or value among them, so they are refused before the
// parser sees them.
size_t lineOfStrayNonAscii(std::string_view text) {
    // A small scanner that tracks only whether it is inside a string or comment. Lines count from
    // 1, which leaves 0 free to mean that nothing was found.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    enum class In { Value, Comment, Basic, MultiBasic, Literal, MultiLiteral } in = In::Value;
    size_t line = 1;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // True if this character and the next two are the same. Near the end of the text compare
        // sees fewer than three characters and the result is false.
        const bool triple = text.compare(i, 3, std::string(3, c)) == 0;
        // Line breaks are handled before the states, so they are counted inside multi-line strings
        // too, and those strings stay open across them.
        if (c == '\n') {
            ++line;
            // A line break ends a comment, and a one-line string the parser refuses.
            if (in == In::Comment || in == In::Basic || in == In::Literal) in = In::Value;
            continue;
        }
        switch (in) {
            case In::Value:
                // This state covers keys, table headers and punctuation as well as values.
                if (static_cast<unsigned char>(c) >= 0x80) return line;
                if (c == '#') in = In::Comment;
                if (c == '"') in = triple ? In::MultiBasic : In::Basic;
                if (c == '\'') in = triple ? In::MultiLiteral : In::Literal;
                // Skips the other two opening quotes, which would otherwise be taken for the end
                // of the string.
                if (triple && (c == '"' || c == '\'')) i += 2;
                break;
            case In::Comment:
                break;
            case In::Basic:
            case In::MultiBasic:
                // An escape: the next character is part of the string.
                if (c == '\\' && i + 1 < text.size() && text[i + 1] != '\n') ++i;
                // After an escape c is still the backslash, so a skipped quote cannot close the
                // string: in "a\"é" the é still counts as inside. An escaped line break is not
                // skipped, which keeps the line count right.
                if (c == '"' && (in == In::Basic || triple)) {
                    if (in == In::MultiBasic) i += 2;
                    in = In::Value;
                }
                break;
            case In::Literal:
            case In::MultiLiteral:
                // Literal strings have no escapes, so a backslash does not protect the quote after
                // it: 'C:\' ends at its second quote.
                if (c == '\'' && (in == In::Literal || triple)) {
                    if (in == In::MultiLiteral) i += 2;
                    in = In::Value;
                }
                break;
        }
    }
    return 0;
}

}  // namespace

// Callers must test ok before using the content: after an error the result may hold whatever was
// filled in up to that point.
Manifest loadManifest(const std::string& path) {
    Manifest manifest;
    try {
        toml::table root;
        std::ifstream file(path, std::ios::binary);
        if (!file) throw ManifestError(path + ": cannot be read");
        const std::string text{std::istreambuf_iterator<char>(file), {}};
        // This has to come before the parse, since its purpose is to keep such text away from the
        // parser.
        if (const size_t line = lineOfStrayNonAscii(text))
            throw ManifestError(path + ":" + std::to_string(line) +
                                ": a character outside ASCII outside a string or comment");
        // The flag outlives a call, so one left set by an earlier manifest on this thread would
        // make this one fail.
        tomlAssumptionBroken = false;
        try {
            // The path is passed only as the source name; the text parsed is the one just
            // screened.
            root = toml::parse(text, path);
        } catch (const toml::parse_error& error) {
            std::ostringstream message;
            message << path << ":" << error.source().begin.line << ": " << error.description();
            throw ManifestError(message.str());
        }
        if (tomlAssumptionBroken) throw ManifestError(path + ": the TOML parser cannot read it");
        const size_t slash = path.find_last_of('/');
        // Files are found relative to the manifest: "art/saver.toml" gives "art/", while a bare
        // "saver.toml" gives an empty folder and thus the current directory.
        const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
        PackageContent& content = manifest.content;
        setManifestDefaults(content.header);
        bool allowNoExit = false;
        manifest.keepOrientation = takeKeepOrientation(root);

        // Special keys are tried first and header fields last, so a name that matches none of them
        // is an unknown key.
        for (const auto& [key, node] : root) {
            const std::string name(key.str());
            if (name == "allow_no_exit") {
                const auto* flag = node.as_boolean();
                if (!flag) throw ManifestError("allow_no_exit: expected true or false");
                // Only noted here. Whether it matters is decided after the loop, when all exit
                // settings have been read.
                allowNoExit = flag->get();
            } else if (name == "item") {
                content.items = readPieces(node, kItemFields, folder, name);
                // The extension comes from the file name. A manifest cannot set Ext itself,
                // because readPiece refuses it as computed.
                for (size_t i = 0; i < content.items.size(); ++i)
                    content.items[i].record.Ext =
                        fileExtension(content.items[i].data.path, kExtFieldSize,
                                      "item[" + std::to_string(i) + "]");
            } else if (name == "mask") {
                content.masks = readPieces(node, kMaskFields, folder, name);
                for (size_t i = 0; i < content.masks.size(); ++i) {
                    auto& mask = content.masks[i];
                    // The table is asked, not the record, because a MaskType of 0 in the record
                    // could equally be an explicit choice. Neither pointer needs a null check:
                    // readPieces has already thrown if the node is no array or an element no
                    // table.
                    const toml::node* type = (*node.as_array())[i].as_table()->get("MaskType");
                    if (type) continue;
                    // The mask type follows the file unless the manifest says otherwise.
                    std::string extension = fileExtension(mask.data.path, 16, "mask");
                    std::transform(extension.begin(), extension.end(), extension.begin(),
                                   ::tolower);
                    // Case does not matter here: "A.BMP" gives 0, "a.png" gives 1 and "a.jpg"
                    // gives 2.
                    mask.record.MaskType = extension == ".bmp" ? 0 : extension == ".png" ? 1 : 2;
                }
            } else if (name == "sound") {
                content.sounds = readPieces(node, kSoundFields, folder, name);
                for (size_t i = 0; i < content.sounds.size(); ++i)
                    content.sounds[i].record.SoundExt =
                        fileExtension(content.sounds[i].data.path, kSoundExtFieldSize - 1,
                                      "sound[" + std::to_string(i) + "]");
            } else if (name == "melody") {
                content.melodies = readPieces(node, kMelodyFields, folder, name);
                for (size_t i = 0; i < content.melodies.size(); ++i)
                    content.melodies[i].record.Ext =
                        fileExtension(content.melodies[i].data.path, kExtFieldSize,
                                      "melody[" + std::to_string(i) + "]");
            } else if (auto file = std::find_if(kFileKeys.begin(), kFileKeys.end(),
                                                [&](const FileKey& k) { return name == k.key; });
                       file != kFileKeys.end()) {
                // The arrow binds tighter than the member pointer operator, so this reads
                // file->payload first and then picks that member of content. The value is a plain
                // file name, so unlike a piece's table it has no place for a compress key.
                content.*file->payload = filePayload(folder, node, name);
            } else if (auto text = std::find(kTextNames.begin(), kTextNames.end(), name);
                       text != kTextNames.end()) {
                // The position of a name in kTextNames is also its slot in the text array, so the
                // two must keep the same order. The slot kEffectTextIndex takes an array of effect
                // numbers; the others take strings.
                const size_t index = size_t(text - kTextNames.begin());
                content.texts.text[index] = index == size_t(kEffectTextIndex)
                                                ? effectSet(node, name)
                                                : latin1Text(node, name);
            } else if (!setNamedField(content.header, kHeaderFields, kComputedHeaderFields, name,
                                      node, name)) {
                throw ManifestError("unknown key '" + name + "'");
            }
        }
        PackageHeader& h = content.header;
        // The four settings default to 1, so this only triggers when the manifest turns off every
        // one of them.
        if (!h.ExitMouseMove && !h.ExitMouseButton && !h.ExitKeyboard && !h.ExitESC && !allowNoExit)
            throw ManifestError(
                "ExitMouseMove, ExitMouseButton, ExitKeyboard and ExitESC are all false: no "
                "input would end the saver (the player still lets ESC end a full-screen run); "
                "set allow_no_exit = true to build it anyway");
        // These three files are optional, and the header extension is filled in only for those
        // that were given.
        if (!content.backdrop.isEmpty())
            h.BackdropPictureExt = fileExtension(content.backdrop.path, kExtFieldSize, "backdrop");
        if (!content.logo.isEmpty())
            h.LogoExt = fileExtension(content.logo.path, kExtFieldSize, "logo");
        if (!content.exitBanner.isEmpty())
            h.ExitBannerExt = fileExtension(content.exitBanner.path, kExtFieldSize, "exit_banner");
        // Checked a second time because the calls into toml++ that walked the parsed tree may have
        // set the flag since the first check.
        if (tomlAssumptionBroken) throw ManifestError(path + ": the TOML parser cannot read it");
        // Set as the last step, so no path that threw can leave it true.
        manifest.ok = true;
    } catch (const ManifestError& error) {
        manifest.error = error.what();
    }
    return manifest;
}

}  // namespace glimmora::pack
