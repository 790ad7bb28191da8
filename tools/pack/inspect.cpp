/*
 * Renders a parsed package as indented JSON and reports, one sentence each, the records without
 * data and the items the player cannot show. The record output is driven by the package's field
 * tables, so the names and their order come from there. Text passes from Latin-1 to UTF-8 on its
 * way into a JSON string, while effect lists are written as arrays of numbers. The two entry
 * points are independent and leave the package unchanged.
 */
#include "tools/pack/inspect.h"

#include <cstdio>
#include <sstream>

#include "tools/pack/latin1.h"
#include "tools/pack/unshown_pictures.h"

namespace glimmora::pack {

namespace {

std::string quoted(std::string_view latin1) {
    std::string out = "\"";
    for (char c : latin1ToUtf8(latin1)) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            // Six characters and the terminator fit, since u is below 0x20 and %04x gives four
            // digits.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// The cast keeps high bytes positive: byte 200 is written as 200, not -56. An empty text gives [].
std::string numberArray(std::string_view bytes) {
    std::string out = "[";
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i) out += ", ";
        out += std::to_string(static_cast<unsigned char>(bytes[i]));
    }
    return out + "]";
}

// extra: further "key": value members after the record's fields, or empty.
template <typename Record>
std::string recordJson(const Record& record, const std::vector<Field<Record>>& fields,
                       const char* indent, const std::string& extra = {}) {
    std::ostringstream out;
    out << "{";
    bool first = true;
    for (const Field<Record>& field : fields) {
        // Skipped before the comma is chosen, so a reserved field at the start leaves no stray
        // comma.
        if (field.kind == FieldKind::Reserved) continue;
        out << (first ? "\n" : ",\n") << indent << "  " << quoted(field.name) << ": ";
        first = false;
        // The type of member pointer held picks the JSON form. A byte goes through int because a
        // stream would print it as a character. A further member type needs its own branch, or its
        // key is left without a value.
        if (auto* number = std::get_if<int32_t Record::*>(&field.member))
            out << record.**number;
        else if (auto* byte = std::get_if<uint8_t Record::*>(&field.member))
            out << int(record.**byte);
        else if (auto* text = std::get_if<std::string Record::*>(&field.member))
            out << (std::string(field.name) == "ItemEffect" ? numberArray(record.**text)
                                                            : quoted(record.**text));
    }
    // Inserted as raw JSON, so the caller does the quoting; the comma relies on at least one field
    // before it.
    if (!extra.empty()) out << ",\n" << indent << "  " << extra;
    out << "\n" << indent << "}";
    return out.str();
}

// extras is keyed by the record's index; last leaves out the comma that JSON forbids after the
// final member.
template <typename Record>
void recordsJson(std::ostringstream& out, const char* name, const std::vector<Record>& records,
                 const std::vector<Field<Record>>& fields, bool last,
                 const std::map<size_t, std::string>& extras = {}) {
    out << "  " << quoted(name) << ": [";
    for (size_t i = 0; i < records.size(); ++i) {
        const auto extra = extras.find(i);
        out << (i ? ", " : "\n    ")
            << recordJson(records[i], fields, "    ",
                          extra == extras.end() ? std::string() : extra->second);
    }
    out << (records.empty() ? "]" : "\n  ]") << (last ? "\n" : ",\n");
}

}  // namespace

// An orientation whose index is beyond the items is ignored, as recordsJson looks extras up by
// record.
std::string packageToJson(const Package& package, const std::map<size_t, int>& itemOrientations) {
    std::ostringstream out;
    out << "{\n  \"package_start\": " << package.start << ",\n";
    out << "  \"header\": " << recordJson(package.header, kHeaderFields, "  ") << ",\n";
    out << "  \"texts\": {";
    for (int i = 0; i < kTextCount; ++i) {
        const std::string& text = package.texts.text[size_t(i)];
        out << (i ? ",\n    " : "\n    ") << quoted(kTextNames[size_t(i)]) << ": "
            << (i == kEffectTextIndex ? numberArray(text) : quoted(text));
    }
    out << "\n  },\n";
    std::map<size_t, std::string> itemExtras;
    for (const auto& [index, orientation] : itemOrientations)
        itemExtras[index] = "\"exif_orientation\": " + std::to_string(orientation);
    recordsJson(out, "items", package.items, kItemFields, false, itemExtras);
    recordsJson(out, "masks", package.masks, kMaskFields, false);
    recordsJson(out, "sounds", package.sounds, kSoundFields, false);
    recordsJson(out, "melodies", package.melodies, kMelodyFields, true);
    out << "}\n";
    return out.str();
}

namespace {

// A stored record of size 0 names no data: the player would read on from its
// offset into whatever follows.
template <typename Record>
void emptyRecordWarnings(const char* kind, const std::vector<Record>& records,
                         std::vector<std::string>& warnings) {
    // Both sizes must be 0: a record with just one of them 0 is not reported. The index counts
    // from 0, as in the extract command.
    for (size_t i = 0; i < records.size(); ++i)
        if (records[i].Size == 0 && records[i].StoredSize == 0)
            warnings.push_back(std::string(kind) + " " + std::to_string(i) +
                               " has size 0: it holds no data and the player would show what "
                               "follows it");
}

}  // namespace

std::vector<std::string> packageWarnings(const Package& package) {
    std::vector<std::string> warnings;
    emptyRecordWarnings("item", package.items, warnings);
    emptyRecordWarnings("mask", package.masks, warnings);
    emptyRecordWarnings("sound", package.sounds, warnings);
    emptyRecordWarnings("melody", package.melodies, warnings);
    std::vector<std::string> itemExtensions;
    // One entry per item in package order, so a position in the list is the item's index.
    for (const ItemRecord& item : package.items) itemExtensions.push_back(item.Ext);
    for (std::string& warning : metafileItemWarnings(itemExtensions))
        warnings.push_back(std::move(warning));
    return warnings;
}

}  // namespace glimmora::pack
