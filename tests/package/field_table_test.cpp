// The record layouts as the decoders use them. A decoder reads each field at
// its offset for its size, trusting the table: a row that ran past its record
// would read past the bytes a package from anyone else hands it. And the
// decoders given the worst bytes (every length byte 255, no terminators) stay
// inside a buffer of exactly the record's size, which AddressSanitizer sees.

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "package/format.h"

namespace glimmora::test {
namespace {

// The member kind a field kind is read into.
template <typename Record>
bool memberFits(const Field<Record>& field) {
    switch (field.kind) {
        case FieldKind::Int32:
            return std::holds_alternative<int32_t Record::*>(field.member) && field.size == 4;
        case FieldKind::Flag:
        case FieldKind::Byte:
            return std::holds_alternative<uint8_t Record::*>(field.member) && field.size == 1;
        case FieldKind::Ext:
        case FieldKind::ShortText:
            return std::holds_alternative<std::string Record::*>(field.member) && field.size >= 2;
        case FieldKind::Reserved:
            return std::holds_alternative<std::monostate>(field.member) && field.size >= 1;
    }
    return false;
}

// The fields follow one another from byte 0 to the record's end, no gap, no
// overlap, each read into a member of its kind.
template <typename Record>
void expectTiles(const std::vector<Field<Record>>& fields, int recordSize, const char* kind) {
    int end = 0;
    for (const Field<Record>& field : fields) {
        EXPECT_EQ(field.offset, end) << kind << " " << field.name;
        EXPECT_TRUE(memberFits(field)) << kind << " " << field.name;
        end = field.offset + field.size;
    }
    EXPECT_EQ(end, recordSize) << kind;
}

TEST(FieldTables, EachTableTilesItsRecordExactly) {
    expectTiles(kHeaderFields, kHeaderSize, "header");
    expectTiles(kItemFields, kItemRecordSize, "item");
    expectTiles(kMaskFields, kMaskRecordSize, "mask");
    expectTiles(kSoundFields, kSoundRecordSize, "sound");
    expectTiles(kMelodyFields, kMelodyRecordSize, "melody");
}

// Each buffer is exactly one record long and on the heap, so a read past its
// end is an AddressSanitizer report. Every byte 0xFF: each length byte says
// 255, each extension has no terminating zero.
TEST(FieldTables, WorstBytesDecodeWithinTheRecord) {
    const auto worst = [](int size) { return std::vector<uint8_t>(size_t(size), 0xFF); };

    const PackageHeader header = decodeHeader(worst(kHeaderSize));
    EXPECT_EQ(header.Seconds, -1);
    EXPECT_EQ(header.LogoExt, std::string(kExtFieldSize, '\xFF'));

    const ItemRecord item = decodeItem(worst(kItemRecordSize));
    EXPECT_EQ(item.Ext.size(), size_t(kExtFieldSize));
    EXPECT_EQ(item.CaptionText, std::string(kShortTextFieldSize - 1, '\xFF'));
    EXPECT_EQ(item.ItemEffect.size(), size_t(kShortTextFieldSize - 1));
    EXPECT_EQ(item.ItemEffectSpeed, -1);

    const MaskRecord mask = decodeMask(worst(kMaskRecordSize));
    EXPECT_EQ(mask.StoredSize, -1);
    EXPECT_EQ(mask.MaskType, 0xFF);
    EXPECT_EQ(mask.Reserved13, (std::array<uint8_t, 3>{0xFF, 0xFF, 0xFF}));

    const SoundRecord sound = decodeSound(worst(kSoundRecordSize));
    EXPECT_EQ(sound.SoundExt, std::string(kSoundExtFieldSize - 1, '\xFF'));

    const MelodyRecord melody = decodeMelody(worst(kMelodyRecordSize));
    EXPECT_EQ(melody.Ext.size(), size_t(kExtFieldSize));
    EXPECT_EQ(melody.Reserved17.back(), 0xFF);
}

}  // namespace
}  // namespace glimmora::test
