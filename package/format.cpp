/*
 * Turns the package header and the item, mask, sound and melody records from fixed-size byte
 * blocks into structs and back. A table per record kind places the fields, and decodeRecord() and
 * encodeRecord() walk it, so both directions follow a change of the table. The typed functions at
 * the end pair a record with its table and, for encoding, its size. Reserved bytes take a detour
 * through reservedBytes(), as the tables hold no member for them. Numbers and flags pass through
 * without a range check.
 */
#include "package/format.h"

#include <algorithm>
#include <cstring>

namespace glimmora {

// The position is the index into PackageTexts::text, so the order must match its accessors:
// "Effect" is entry 16, the value of kEffectTextIndex. The numbers in the reserved names count
// from one, so "Reserved4" is entry 3.
const std::array<const char*, kTextCount> kTextNames = {
    "SaverName",  "AboutText", "WebsiteLink",      "Reserved4",      "Reserved5",
    "Reserved6",  "Reserved7", "Reserved8",        "Reserved9",      "Reserved10",
    "Reserved11", "ExitLink",  "ConfigBannerLink", "ExitBannerLink", "Reserved15",
    "Reserved16", "Effect",    "TranslationTable",
};

namespace {

using H = PackageHeader;
using I = ItemRecord;
using K = MaskRecord;
using S = SoundRecord;
using M = MelodyRecord;
// Stands in for a member pointer in reserved fields. The reserved arrays have different lengths
// and thus different types, which the variant of Field has no alternative for; the record's array
// is found by reservedBytes() instead.
constexpr std::monostate kReservedBytes{};

}  // namespace

// Fields follow each other without gaps: each offset is the previous offset plus the previous
// size, and the last one ends at 217 + 3 = 220, which is kHeaderSize. Here the number in a
// reserved name is its byte offset. The table is filled during dynamic initialization, so static
// initializers in other source files must not rely on it.
const std::vector<Field<PackageHeader>> kHeaderFields = {
    {"PackageSize", 0, 4, FieldKind::Int32, &H::PackageSize},
    {"Reserved4", 4, 4, FieldKind::Reserved, kReservedBytes},
    {"PictureCount", 8, 4, FieldKind::Int32, &H::PictureCount},
    {"MelodyCount", 12, 4, FieldKind::Int32, &H::MelodyCount},
    {"MaskCount", 16, 4, FieldKind::Int32, &H::MaskCount},
    {"Seconds", 20, 4, FieldKind::Int32, &H::Seconds},
    {"DisplayOrder", 24, 4, FieldKind::Int32, &H::DisplayOrder},
    {"PictureTableSize", 28, 4, FieldKind::Int32, &H::PictureTableSize},
    {"BackdropPictureStoredSize", 32, 4, FieldKind::Int32, &H::BackdropPictureStoredSize},
    {"BackdropPictureSize", 36, 4, FieldKind::Int32, &H::BackdropPictureSize},
    {"MaskTableSize", 40, 4, FieldKind::Int32, &H::MaskTableSize},
    {"PreviewSize", 44, 4, FieldKind::Int32, &H::PreviewSize},
    {"MelodySectionSize", 48, 4, FieldKind::Int32, &H::MelodySectionSize},
    {"Reserved52", 52, 4, FieldKind::Reserved, kReservedBytes},
    {"ConfigBannerSize", 56, 4, FieldKind::Int32, &H::ConfigBannerSize},
    {"ItemDataSize", 60, 4, FieldKind::Int32, &H::ItemDataSize},
    {"ExitBannerStoredSize", 64, 4, FieldKind::Int32, &H::ExitBannerStoredSize},
    {"ExitBannerSize", 68, 4, FieldKind::Int32, &H::ExitBannerSize},
    {"LogoSize", 72, 4, FieldKind::Int32, &H::LogoSize},
    {"LogoStoredSize", 76, 4, FieldKind::Int32, &H::LogoStoredSize},
    {"EnterSoundTableSize", 80, 4, FieldKind::Int32, &H::EnterSoundTableSize},
    {"EnterSoundCount", 84, 4, FieldKind::Int32, &H::EnterSoundCount},
    {"BackColor1", 88, 4, FieldKind::Int32, &H::BackColor1},
    {"BackColor2", 92, 4, FieldKind::Int32, &H::BackColor2},
    {"GradientStyle", 96, 4, FieldKind::Int32, &H::GradientStyle},
    {"BackdropPlacement", 100, 4, FieldKind::Int32, &H::BackdropPlacement},
    {"DesktopBackdrop", 104, 1, FieldKind::Flag, &H::DesktopBackdrop},
    {"RandomColors", 105, 1, FieldKind::Flag, &H::RandomColors},
    {"RandomStyle", 106, 1, FieldKind::Flag, &H::RandomStyle},
    {"RenewPerPicture", 107, 1, FieldKind::Flag, &H::RenewPerPicture},
    {"Stretch", 108, 4, FieldKind::Int32, &H::Stretch},
    {"Loop", 112, 1, FieldKind::Flag, &H::Loop},
    {"Mute", 113, 1, FieldKind::Flag, &H::Mute},
    {"ShuffleMelody", 114, 1, FieldKind::Flag, &H::ShuffleMelody},
    {"DesktopStart", 115, 1, FieldKind::Flag, &H::DesktopStart},
    {"IntroFirst", 116, 1, FieldKind::Flag, &H::IntroFirst},
    {"VideoSoundOff", 117, 1, FieldKind::Flag, &H::VideoSoundOff},
    {"CustomPlaylistAllowed", 118, 1, FieldKind::Flag, &H::CustomPlaylistAllowed},
    {"PlayOneRandom", 119, 1, FieldKind::Flag, &H::PlayOneRandom},
    {"ExitMouseMove", 120, 1, FieldKind::Flag, &H::ExitMouseMove},
    {"ExitMouseButton", 121, 1, FieldKind::Flag, &H::ExitMouseButton},
    {"ExitKeyboard", 122, 1, FieldKind::Flag, &H::ExitKeyboard},
    {"ExitESC", 123, 1, FieldKind::Flag, &H::ExitESC},
    {"DisableTwoMonitors", 124, 1, FieldKind::Flag, &H::DisableTwoMonitors},
    {"WallpaperKeyAllowed", 125, 1, FieldKind::Flag, &H::WallpaperKeyAllowed},
    {"HideGeneralTab", 126, 1, FieldKind::Flag, &H::HideGeneralTab},
    {"HidePositionTab", 127, 1, FieldKind::Flag, &H::HidePositionTab},
    {"HideEffectsTab", 128, 1, FieldKind::Flag, &H::HideEffectsTab},
    {"HideSoundTab", 129, 1, FieldKind::Flag, &H::HideSoundTab},
    {"HideBehaviorTab", 130, 1, FieldKind::Flag, &H::HideBehaviorTab},
    {"Reserved131", 131, 1, FieldKind::Reserved, kReservedBytes},
    {"EffectSpeed", 132, 4, FieldKind::Int32, &H::EffectSpeed},
    {"BackdropPictureExt", 136, 5, FieldKind::Ext, &H::BackdropPictureExt},
    {"ExitBannerExt", 141, 5, FieldKind::Ext, &H::ExitBannerExt},
    {"LogoExt", 146, 5, FieldKind::Ext, &H::LogoExt},
    {"Reserved151", 151, 49, FieldKind::Reserved, kReservedBytes},
    {"LogoPosition", 200, 4, FieldKind::Int32, &H::LogoPosition},
    {"LogoMarginX", 204, 4, FieldKind::Int32, &H::LogoMarginX},
    {"LogoMarginY", 208, 4, FieldKind::Int32, &H::LogoMarginY},
    {"LogoTransparentColor", 212, 4, FieldKind::Int32, &H::LogoTransparentColor},
    {"PresentationAllowed", 216, 1, FieldKind::Flag, &H::PresentationAllowed},
    {"Reserved217", 217, 3, FieldKind::Reserved, kReservedBytes},
};

// The three ShortText fields take 252 bytes each, whatever the length of their text, which keeps
// every later offset fixed. The last field ends at 836 + 4 = 840, the value of kItemRecordSize.
const std::vector<Field<ItemRecord>> kItemFields = {
    {"Offset", 0, 4, FieldKind::Int32, &I::Offset},
    {"Size", 4, 4, FieldKind::Int32, &I::Size},
    {"StoredSize", 8, 4, FieldKind::Int32, &I::StoredSize},
    {"Ext", 12, 5, FieldKind::Ext, &I::Ext},
    {"Reserved17", 17, 3, FieldKind::Reserved, kReservedBytes},
    {"CaptionPosition", 20, 4, FieldKind::Int32, &I::CaptionPosition},
    {"CaptionColor", 24, 4, FieldKind::Int32, &I::CaptionColor},
    {"CaptionMarginX", 28, 4, FieldKind::Int32, &I::CaptionMarginX},
    {"CaptionMarginY", 32, 4, FieldKind::Int32, &I::CaptionMarginY},
    {"CaptionBoxColor", 36, 4, FieldKind::Int32, &I::CaptionBoxColor},
    {"CaptionFont", 40, 252, FieldKind::ShortText, &I::CaptionFont},
    {"CaptionStyle", 292, 4, FieldKind::Int32, &I::CaptionStyle},
    {"CaptionFontSize", 296, 4, FieldKind::Int32, &I::CaptionFontSize},
    {"CaptionText", 300, 252, FieldKind::ShortText, &I::CaptionText},
    {"CaptionTransparent", 552, 4, FieldKind::Int32, &I::CaptionTransparent},
    {"CaptionSmooth", 556, 4, FieldKind::Int32, &I::CaptionSmooth},
    {"CaptionShadow", 560, 4, FieldKind::Int32, &I::CaptionShadow},
    {"ItemSeconds", 564, 4, FieldKind::Int32, &I::ItemSeconds},
    {"ItemStretch", 568, 4, FieldKind::Int32, &I::ItemStretch},
    {"MaskIndex", 572, 4, FieldKind::Int32, &I::MaskIndex},
    {"SoundIndex", 576, 4, FieldKind::Int32, &I::SoundIndex},
    {"PictureFlags", 580, 4, FieldKind::Int32, &I::PictureFlags},
    {"ItemEffect", 584, 252, FieldKind::ShortText, &I::ItemEffect},
    {"ItemEffectSpeed", 836, 4, FieldKind::Int32, &I::ItemEffectSpeed},
};

// MaskType needs one byte; the three reserved bytes after it fill the record up to 16.
const std::vector<Field<MaskRecord>> kMaskFields = {
    {"Offset", 0, 4, FieldKind::Int32, &K::Offset},
    {"Size", 4, 4, FieldKind::Int32, &K::Size},
    {"StoredSize", 8, 4, FieldKind::Int32, &K::StoredSize},
    {"MaskType", 12, 1, FieldKind::Byte, &K::MaskType},
    {"Reserved13", 13, 3, FieldKind::Reserved, kReservedBytes},
};

// The extension is a ShortText here, not an Ext as in items and melodies: of its 8 bytes the first
// is the length, leaving room for seven characters.
const std::vector<Field<SoundRecord>> kSoundFields = {
    {"Offset", 0, 4, FieldKind::Int32, &S::Offset},
    {"Size", 4, 4, FieldKind::Int32, &S::Size},
    {"StoredSize", 8, 4, FieldKind::Int32, &S::StoredSize},
    {"SoundExt", 12, 8, FieldKind::ShortText, &S::SoundExt},
};

// Only the first 17 bytes carry values. The other 823 are kept as they are and bring the record to
// 840 bytes, the same size as an item record but with a different layout.
const std::vector<Field<MelodyRecord>> kMelodyFields = {
    {"Offset", 0, 4, FieldKind::Int32, &M::Offset},
    {"Size", 4, 4, FieldKind::Int32, &M::Size},
    {"StoredSize", 8, 4, FieldKind::Int32, &M::StoredSize},
    {"Ext", 12, 5, FieldKind::Ext, &M::Ext},
    {"Reserved17", 17, 823, FieldKind::Reserved, kReservedBytes},
};

namespace {

// Built byte by byte, so neither the alignment of p nor the byte order of the machine matters. The
// shifts work on unsigned values because a high byte of 0x80 or more would not fit a signed int;
// FF FF FF FF gives -1.
int32_t readInt32(const uint8_t* p) {
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                   uint32_t(p[3]) << 24);
}

// The inverse of readInt32(): the lowest byte goes first, so 5 becomes 05 00 00 00 and -1 becomes
// FF FF FF FF.
void writeInt32(uint8_t* p, int32_t value) {
    const uint32_t v = uint32_t(value);
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

// The reserved bytes of each record kind, by field offset.
std::span<uint8_t> reservedBytes(PackageHeader& h, int offset) {
    // The cases must match the offsets of the reserved entries in kHeaderFields. A new reserved
    // header field needs its own case, or it would fall to the default and share the bytes of
    // Reserved217. The span points into h and must not outlive it.
    switch (offset) {
        case 4:
            return h.Reserved4;
        case 52:
            return h.Reserved52;
        case 131:
            return h.Reserved131;
        case 151:
            return h.Reserved151;
        default:
            return h.Reserved217;
    }
}
std::span<uint8_t> reservedBytes(ItemRecord& r, int) {
    return r.Reserved17;
}
std::span<uint8_t> reservedBytes(MaskRecord& r, int) {
    return r.Reserved13;
}
// The sound table has no reserved field, so this is not reached with it. The overload must still
// exist, because the reserved branch of both templates is compiled for each record type.
std::span<uint8_t> reservedBytes(SoundRecord&, int) {
    return {};
}
std::span<uint8_t> reservedBytes(MelodyRecord& r, int) {
    return r.Reserved17;
}

// The field's text member, if it has one. A record smaller than a string
// holds no text, and its decoder and encoder then have no text branch: GCC 14
// sees a string written through a member pointer into the 16-byte mask record
// there and warns, though the mask table names no text field.
template <typename Record>
const auto* textMember(const Field<Record>& field) {
    using Text = std::string Record::*;
    // The cast gives the null pointer a type, as the return type const auto* cannot be deduced
    // from a bare nullptr. Callers test the result, so null simply moves them on to the reserved
    // branch.
    if constexpr (sizeof(Record) < sizeof(std::string))
        return static_cast<const Text*>(nullptr);
    else
        return std::get_if<Text>(&field.member);
}

// Reads without checking the length of bytes: the block must reach the end of the last field in
// the table. Record members that no field names would keep their defaults.
template <typename Record>
Record decodeRecord(std::span<const uint8_t> bytes, const std::vector<Field<Record>>& fields) {
    Record record;
    for (const Field<Record>& field : fields) {
        const uint8_t* p = bytes.data() + field.offset;
        // The type of the member pointer picks the branch; kind matters only for telling the two
        // text forms apart. A table entry whose kind and member disagree is therefore handled by
        // its member.
        if (auto* number = std::get_if<int32_t Record::*>(&field.member)) {
            record.** number = readInt32(p);
        } else if (auto* byte = std::get_if<uint8_t Record::*>(&field.member)) {
            // Flags and codes are both copied unchanged. A flag stored as 2 stays 2 instead of
            // becoming 1, so it is written back with the same value.
            record.** byte = *p;
        } else if (auto* text = textMember(field)) {
            if (field.kind == FieldKind::Ext) {
                // Without a zero the search ends at p + 5 and all five characters count: ".jpeg"
                // fills the field, while ".jpg" is followed by one zero.
                const auto* end = std::find(p, p + field.size, uint8_t(0));
                (record.**text).assign(p, end);
            } else {
                // The length byte can claim up to 255, but a 252-byte field holds 251 characters
                // after it. The cap stops the copy at the field's end instead of running into the
                // next one.
                const int length = std::min<int>(p[0], field.size - 1);
                (record.**text).assign(p + 1, p + 1 + length);
            }
        } else {
            std::span<uint8_t> kept = reservedBytes(record, field.offset);
            // The array in the struct and the size in the table are declared separately; the
            // smaller of the two bounds the copy on both sides.
            std::memcpy(kept.data(), p, std::min<size_t>(kept.size(), size_t(field.size)));
        }
    }
    return record;
}

template <typename Record>
std::vector<uint8_t> encodeRecord(const Record& constRecord, int size,
                                  const std::vector<Field<Record>>& fields) {
    Record record = constRecord;  // reservedBytes() hands out mutable views
    // Starting from zeros supplies the padding: the branches below write only the characters a
    // text has, and the rest of its field stays zero.
    std::vector<uint8_t> bytes(size_t(size), 0);
    for (const Field<Record>& field : fields) {
        uint8_t* p = bytes.data() + field.offset;
        if (auto* number = std::get_if<int32_t Record::*>(&field.member)) {
            writeInt32(p, record.**number);
        } else if (auto* byte = std::get_if<uint8_t Record::*>(&field.member)) {
            *p = record.**byte;
        } else if (auto* text = textMember(field)) {
            const std::string& value = record.**text;
            if (field.kind == FieldKind::Ext) {
                // A shorter extension is ended by the zeros already there. One of five characters
                // gets no terminator, which the decoder accepts, and anything longer is cut to
                // five.
                std::memcpy(p, value.data(), std::min<size_t>(value.size(), size_t(field.size)));
            } else {
                // Cut to what the decoder will accept, so the length always fits its byte: a
                // caption of 300 characters is stored with length 251 and its first 251
                // characters.
                const size_t length = std::min<size_t>(value.size(), size_t(field.size - 1));
                p[0] = uint8_t(length);
                std::memcpy(p + 1, value.data(), length);
            }
        } else {
            std::span<uint8_t> kept = reservedBytes(record, field.offset);
            std::memcpy(p, kept.data(), std::min<size_t>(kept.size(), size_t(field.size)));
        }
    }
    return bytes;
}

}  // namespace

PackageHeader decodeHeader(std::span<const uint8_t> bytes) {
    return decodeRecord(bytes, kHeaderFields);
}
// The size passed to encodeRecord() must cover the whole table, since the writes are not checked
// against the buffer. A field added at the end needs the size constant raised too.
std::vector<uint8_t> encodeHeader(const PackageHeader& header) {
    return encodeRecord(header, kHeaderSize, kHeaderFields);
}
ItemRecord decodeItem(std::span<const uint8_t> bytes) {
    return decodeRecord(bytes, kItemFields);
}
std::vector<uint8_t> encodeItem(const ItemRecord& record) {
    return encodeRecord(record, kItemRecordSize, kItemFields);
}
MaskRecord decodeMask(std::span<const uint8_t> bytes) {
    return decodeRecord(bytes, kMaskFields);
}
std::vector<uint8_t> encodeMask(const MaskRecord& record) {
    return encodeRecord(record, kMaskRecordSize, kMaskFields);
}
SoundRecord decodeSound(std::span<const uint8_t> bytes) {
    return decodeRecord(bytes, kSoundFields);
}
std::vector<uint8_t> encodeSound(const SoundRecord& record) {
    return encodeRecord(record, kSoundRecordSize, kSoundFields);
}
MelodyRecord decodeMelody(std::span<const uint8_t> bytes) {
    return decodeRecord(bytes, kMelodyFields);
}
// Takes kMelodyRecordSize although kItemRecordSize has the same value, so that either layout can
// change without the other.
std::vector<uint8_t> encodeMelody(const MelodyRecord& record) {
    return encodeRecord(record, kMelodyRecordSize, kMelodyFields);
}

}  // namespace glimmora
