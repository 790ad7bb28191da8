/*
 * Turns a PackageContent back into manifest text that loadManifest can parse. Values equal to the
 * loader's starting values are left out, as are computed and reserved fields. Root keys (texts,
 * header fields, files) come first and the piece tables last, because in TOML a key after a
 * [[table]] line belongs to that table. Strings are escaped on output, and package texts are first
 * converted from Latin-1 to UTF-8.
 */
#include "tools/pack/manifest_writer.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "tools/pack/latin1.h"
#include "tools/pack/manifest.h"

namespace glimmora::pack {

namespace {

// A TOML basic string of UTF-8 text.
std::string tomlString(std::string_view utf8) {
    std::string out = "\"";
    for (char c : utf8) {
        // Where char is signed, bytes of a multi-byte UTF-8 character are negative and would pass
        // the control character test below; as unsigned they are copied unchanged.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (u < 0x20 || u == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04X", u);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// A TOML basic string of a package text (Latin-1).
std::string tomlText(std::string_view latin1) {
    return tomlString(latin1ToUtf8(latin1));
}

// The reverse of the loader's effectSet: the bytes 0x03 and 0x78 give "[3, 120]", and no bytes
// give "[]".
std::string numberArray(std::string_view bytes) {
    std::string out = "[";
    for (size_t i = 0; i < bytes.size(); ++i)
        out += (i ? ", " : "") + std::to_string(static_cast<unsigned char>(bytes[i]));
    return out + "]";
}

std::string integer(std::string_view name, int32_t value) {
    // Colours read best in hexadecimal (red in the lowest byte); the bits of a
    // system colour (top bit set) are kept as an unsigned number.
    if (std::string_view(name).find("Color") != std::string_view::npos) {
        char text[16];
        // Six digits are a minimum: 255 gives 0x0000FF, while -16777216 gives 0xFF000000, which
        // the loader's setField turns back into the same negative number.
        std::snprintf(text, sizeof text, "0x%06X", uint32_t(value));
        return text;
    }
    return std::to_string(value);
}

// A field equal to loaderDefault is not written, so that argument must hold what the loader starts
// from; otherwise a reader would fill in a different value.
template <typename Record>
void writeFields(std::ostringstream& out, const Record& record, const Record& loaderDefault,
                 const std::vector<Field<Record>>& fields) {
    for (const Field<Record>& field : fields) {
        if (field.kind == FieldKind::Reserved || isComputedField(field.name)) continue;
        if (auto* number = std::get_if<int32_t Record::*>(&field.member)) {
            if (record.**number != loaderDefault.**number)
                out << field.name << " = " << integer(field.name, record.**number) << "\n";
        } else if (auto* byte = std::get_if<uint8_t Record::*>(&field.member)) {
            const int value = record.**byte;
            if (value == loaderDefault.**byte) continue;
            out << field.name << " = ";
            // A flag byte above 1 is written as a number: true would be read back as 1 and lose
            // the value.
            if (field.kind == FieldKind::Flag && value <= 1)
                out << (value ? "true" : "false") << "\n";
            else
                out << value << "\n";
        } else if (auto* text = std::get_if<std::string Record::*>(&field.member)) {
            if (record.**text == loaderDefault.**text) continue;
            out << field.name << " = "
                << (std::string_view(field.name) == "ItemEffect" ? numberArray(record.**text)
                                                                 : tomlText(record.**text))
                << "\n";
        }
    }
}

// Gives a path relative to the manifest's folder when the file lies inside it, otherwise an
// absolute one. With folder "/shows", "/shows/pics/a.jpg" becomes "pics/a.jpg", while
// "/other/a.jpg" stays absolute. With no folder the path is returned unchanged.
std::string fileName(const std::string& path, const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error).lexically_normal();
    if (folder.empty() || error) return path;
    const fs::path base = fs::absolute(folder, error).lexically_normal();
    const fs::path relative = absolute.lexically_relative(base);
    // Compares the whole first component, so a folder named "..pics" is not mistaken for a step
    // upwards.
    if (error || relative.empty() || *relative.begin() == "..") return absolute.string();
    return relative.string();
}

template <typename Record>
void writePieces(std::ostringstream& out, const char* table,
                 const std::vector<PackagedPiece<Record>>& pieces,
                 const std::vector<Field<Record>>& fields, const std::string& folder) {
    for (const auto& piece : pieces) {
        // Paths go through tomlString without the Latin-1 conversion that package texts get, so
        // they are expected to be UTF-8 already.
        out << "\n[[" << table << "]]\nfile = " << tomlString(fileName(piece.data.path, folder))
            << "\n";
        // A compressed piece gets no key, so reading it back relies on Payload starting with
        // compress set.
        if (!piece.data.compress) out << "compress = false\n";
        writeFields(out, piece.record, Record{}, fields);
    }
}

}  // namespace

std::string manifestText(const PackageContent& content, const ManifestText& how) {
    std::ostringstream out;
    // Each entry must be a single line, since a line break inside one would end the TOML comment.
    for (const std::string& line : how.comments) out << "# " << line << "\n";
    if (!how.comments.empty()) out << "\n";

    for (size_t i = 0; i < kTextNames.size(); ++i) {
        const std::string& text = content.texts.text[i];
        if (text.empty()) continue;
        out << kTextNames[i] << " = "
            << (int(i) == kEffectTextIndex ? numberArray(text) : tomlText(text)) << "\n";
    }
    PackageHeader loaderDefault;
    // The same call loadManifest makes before reading keys, so the header is compared with what an
    // omitted key would yield.
    setManifestDefaults(loaderDefault);
    writeFields(out, content.header, loaderDefault, kHeaderFields);
    // A header without any exit condition was allowed when it was built.
    const PackageHeader& h = content.header;
    // loadManifest refuses such a header without this key.
    if (!h.ExitMouseMove && !h.ExitMouseButton && !h.ExitKeyboard && !h.ExitESC)
        out << "allow_no_exit = true\n";

    // The keys must match the loader's kFileKeys, or the written manifest would be rejected for an
    // unknown key.
    static constexpr std::array<std::pair<const char*, Payload PackageContent::*>, 5> kFiles = {{
        {"preview", &PackageContent::preview},
        {"logo", &PackageContent::logo},
        {"backdrop", &PackageContent::backdrop},
        {"exit_banner", &PackageContent::exitBanner},
        {"config_banner", &PackageContent::configBanner},
    }};
    // Puts one blank line before the first file key that is actually written, and none if there
    // are no files.
    bool first = true;
    for (const auto& [key, payload] : kFiles) {
        if ((content.*payload).isEmpty()) continue;
        out << (first ? "\n" : "") << key << " = "
            << tomlString(fileName((content.*payload).path, how.folder)) << "\n";
        first = false;
    }
    // Each call keeps the order of its pieces, since their position in the array is their index
    // when read back.
    writePieces(out, "item", content.items, kItemFields, how.folder);
    writePieces(out, "mask", content.masks, kMaskFields, how.folder);
    writePieces(out, "sound", content.sounds, kSoundFields, how.folder);
    writePieces(out, "melody", content.melodies, kMelodyFields, how.folder);
    return out.str();
}

}  // namespace glimmora::pack
