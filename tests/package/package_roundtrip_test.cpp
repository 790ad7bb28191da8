/*
 * Writes packages and reads them back, to hold writer and reader to the same format. One test
 * compares a package with nearly every kind of content field by field, and another checks single
 * bytes against a layout worked out by hand, which catches a mistake that writer and reader share.
 * The last two look at what the reader fills in: no tables in Configuration mode, and empty ones
 * for a package without content.
 */
#include <gtest/gtest.h>

#include "package/reader.h"
#include "tests/package/package_fixture.h"

namespace glimmora::test {
namespace {

// Bytes are widened to unsigned before the shift, because a byte of 0x80 or more shifted by 24
// would not fit a signed int. 05 00 00 80 gives 0x80000005. The caller keeps at + 3 inside the
// vector.
int32_t readInt32(const std::vector<uint8_t>& bytes, size_t at) {
    return int32_t(uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 |
                   uint32_t(bytes[at + 2]) << 16 | uint32_t(bytes[at + 3]) << 24);
}

// Content for the round trip, chosen so that a lost or swapped field shows: values differ from one
// another, and several sit at a limit of their field. Counts and sizes are left alone, since the
// writer works them out.
PackageContent richContent() {
    PackageContent c;
    PackageHeader& h = c.header;
    h.Seconds = 7;
    h.DisplayOrder = 2;
    h.BackColor1 = 0x00112233;
    h.BackColor2 = int32_t(0x80000005);  // a system colour
    h.GradientStyle = 8;
    h.RandomColors = 1;
    h.Stretch = 4;
    h.IntroFirst = 1;
    h.ExitESC = 1;
    h.HideSoundTab = 1;
    h.EffectSpeed = 9;
    h.LogoPosition = 6;
    // A negative margin shows that the sign survives.
    h.LogoMarginX = -3;
    h.LogoTransparentColor = kNoColor;
    h.PresentationAllowed = 1;
    // Reserved bytes must come through unchanged as well.
    h.Reserved151[10] = 0xAB;
    h.BackdropPictureExt = ".MPEG";  // five characters fill the field
    h.LogoExt = ".png";
    c.texts.SaverName() = "Round Trip";
    // 300 is 0x012C, so the length needs both of its bytes, 2C 01.
    c.texts.text[1] = std::string(300, 'a');
    c.texts.text[4] = "reserved five";
    // The explicit length marks this as bytes rather than a C string; the same holds for
    // ItemEffect below.
    c.texts.Effect() = std::string("\x01\x05\x78", 3);
    // text 3 (WebsiteLink) stays empty: two bytes of length 0

    for (int i = 0; i < 3; ++i) {
        // Item 1 is the odd one out: it is stored uncompressed and uses mask 0, while the other
        // two are compressed and have no mask. The data sizes are 1000, 1333 and 1666, so a mix-up
        // between items shows.
        PackagedPiece<ItemRecord> item;
        item.record.Ext = i == 2 ? ".MPEG" : ".jpg";
        item.record.CaptionText = std::string(251, char('A' + i));  // the longest a caption can be
        item.record.CaptionFont = "DejaVu Sans";
        item.record.ItemEffect = std::string("\x10\x20", 2);
        item.record.ItemEffectSpeed = 3;
        item.record.MaskIndex = i == 1 ? 0 : -1;
        item.record.PictureFlags = 5;
        item.record.Reserved17 = {1, 2, 3};
        item.data = payload(pattern(1000 + i * 333, uint8_t(i)), i != 1);
        c.items.push_back(item);
    }
    PackagedPiece<MaskRecord> mask;
    mask.record.MaskType = 1;
    mask.data = payload(pattern(64, 9), false);
    c.masks.push_back(mask);
    PackagedPiece<SoundRecord> sound;
    sound.record.SoundExt = ".wavex1";  // seven characters: the longest
    sound.data = payload(pattern(500, 3), true);
    c.sounds.push_back(sound);
    for (int i = 0; i < 2; ++i) {
        PackagedPiece<MelodyRecord> melody;
        melody.record.Ext = ".mid";
        melody.data = payload(pattern(700 + i, uint8_t(40 + i)), i == 0);
        c.melodies.push_back(melody);
    }
    c.preview = payload(pattern(300, 77), false);
    c.configBanner = payload(pattern(50, 78), false);
    c.exitBanner = payload(pattern(400, 79), true);
    c.logo = payload(pattern(200, 80), true);
    c.backdrop = payload(pattern(900, 81), true);
    return c;
}

// Records are compared in their encoded form, which takes in the reserved bytes without listing
// each field.
TEST(PackageRoundTrip, EveryFieldReadsBackEqual) {
    TempDir dir;
    const std::string file = dir.file("saver");
    PackageContent content = richContent();
    const WriteResult written = writePackageFile(file, content);
    ASSERT_TRUE(written.ok) << written.error;

    Package package;
    const ReadResult read = readPackage(file, ReadMode::Full, package);
    ASSERT_TRUE(read.ok) << read.error;
    // The package starts behind the fixture's 100 prefix bytes.
    EXPECT_EQ(package.start, 100);
    EXPECT_EQ(package.texts.text, content.texts.text);
    // The header to compare with is the one the writer returned, with counts and sizes filled in,
    // not the one in content.
    EXPECT_EQ(encodeHeader(package.header), encodeHeader(written.header));
    EXPECT_EQ(package.header.BackdropPictureExt, ".MPEG");
    EXPECT_EQ(package.header.Reserved151[10], 0xAB);
    ASSERT_EQ(package.items.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        ItemRecord expected = content.items[i].record;
        // Offset and StoredSize depend on how the writer placed and compressed the data, so they
        // are taken over from the result. Size is known beforehand, as it is the length before
        // compression.
        expected.Offset = package.items[i].Offset;
        expected.Size = int32_t(content.items[i].data.bytes.size());
        expected.StoredSize = package.items[i].StoredSize;
        EXPECT_EQ(encodeItem(package.items[i]), encodeItem(expected));
        // A StoredSize of 0 marks data that is not compressed, here item 1.
        EXPECT_EQ(package.items[i].StoredSize > 0, i != 1) << "item " << i;
        EXPECT_EQ(package.items[i].Ext, i == 2 ? ".MPEG" : ".jpg");
    }
    EXPECT_EQ(package.masks[0].MaskType, 1);
    EXPECT_EQ(package.sounds[0].SoundExt, ".wavex1");
    ASSERT_EQ(package.melodies.size(), 2u);
    EXPECT_EQ(package.melodies[0].Ext, ".mid");
}

// The layout checked against offsets worked out by hand: player prefix of 100
// bytes, one stored item of 10 bytes, a 4-byte preview, one melody of 3 stored
// bytes, texts "Ab" and seventeen empty ones.
TEST(PackageLayout, BytesSitWhereTheFormatSays) {
    TempDir dir;
    const std::string file = dir.file("saver");
    PackageContent c;
    c.texts.SaverName() = "Ab";
    PackagedPiece<ItemRecord> item;
    item.record.Ext = ".bmp";
    item.data = payload(pattern(10, 1), false);
    c.items.push_back(item);
    c.preview = payload({'B', 'M', 0, 0}, false);
    PackagedPiece<MelodyRecord> melody;
    melody.record.Ext = ".MPEG";
    melody.data = payload({7, 8, 9}, false);
    c.melodies.push_back(melody);
    ASSERT_TRUE(writePackageFile(file, c).ok);

    const std::vector<uint8_t> bytes = readBytes(file);
    // P = 100. Area 1 (item data): 100..110. Area 2 (preview): 110..114. Areas 3-5 empty.
    // Area 6 (item table): 114..954. Areas 7-9 empty. Area 10 (melodies): 954 + 840 record
    // + 3 data bytes = 954..1797. Area 11 (texts): 2 + 2 bytes, then 17 x 2 = 1797..1835.
    // Trailer: header 1835..2055, magic 2055..2065.
    const size_t F = 2065;
    ASSERT_EQ(bytes.size(), F);
    EXPECT_EQ(std::string(bytes.begin() + (F - 10), bytes.end()), "GlimmoraPk");
    const size_t header = F - 230;
    // The package size leaves out the prefix: 2065 - 100 = 1965.
    EXPECT_EQ(readInt32(bytes, header + 0), int32_t(F - 100));  // PackageSize
    EXPECT_EQ(readInt32(bytes, header + 8), 1);                 // PictureCount
    EXPECT_EQ(readInt32(bytes, header + 12), 1);                // MelodyCount
    EXPECT_EQ(readInt32(bytes, header + 28), 840);              // PictureTableSize
    EXPECT_EQ(readInt32(bytes, header + 44), 4);                // PreviewSize
    // One melody record of 840 bytes and its 3 data bytes, since this area holds table and data
    // together.
    EXPECT_EQ(readInt32(bytes, header + 48), 843);              // MelodySectionSize
    EXPECT_EQ(readInt32(bytes, header + 60), 10);               // ItemDataSize
    EXPECT_EQ(bytes[110], 'B');                                 // preview at area 2
    EXPECT_EQ(readInt32(bytes, 114 + 0), 0);                    // item Offset from P
    EXPECT_EQ(readInt32(bytes, 114 + 4), 10);                   // item Size
    // The length of 5 is given so that the closing zero is compared too. The melody's ".MPEG"
    // below fills the same five bytes with no zero.
    EXPECT_EQ(std::string(bytes.begin() + 114 + 12, bytes.begin() + 114 + 17),
              std::string(".bmp\0", 5));
    // Unlike the item's offset, this one counts from its own area, so the first data byte lies at
    // 954 + 840 = 1794.
    EXPECT_EQ(readInt32(bytes, 954 + 0), 840);  // melody Offset: from the area start
    EXPECT_EQ(std::string(bytes.begin() + 954 + 12, bytes.begin() + 954 + 17), ".MPEG");
    EXPECT_EQ(bytes[954 + 840], 7);
    EXPECT_EQ(bytes[1797], 2);  // "Ab": length 2, little-endian
    EXPECT_EQ(bytes[1798], 0);
    EXPECT_EQ(bytes[1799], 'A');
    EXPECT_EQ(bytes[1801], 0);  // the next text: length 0, two bytes
    EXPECT_EQ(bytes[1802], 0);

    Package package;
    ASSERT_TRUE(readPackage(file, ReadMode::Full, package).ok);
    // areaStart counts from the start of the file, prefix included, and must agree with the
    // hand-made layout.
    EXPECT_EQ(package.areaStart(Area::Melodies), 954);
    EXPECT_EQ(package.areaStart(Area::Texts), 1797);
    EXPECT_EQ(package.melodies[0].Ext, ".MPEG");
}

TEST(PackageReader, ConfigurationModeReadsNoTable) {
    TempDir dir;
    const std::string file = dir.file("saver");
    ASSERT_TRUE(writePackageFile(file, richContent()).ok);
    Package package;
    ASSERT_TRUE(readPackage(file, ReadMode::Configuration, package).ok);
    EXPECT_EQ(package.texts.SaverName(), "Round Trip");
    // The count comes from the header and is 3 although no item record was read, so in this mode
    // it must not be used to index items.
    EXPECT_EQ(package.header.PictureCount, 3);
    EXPECT_TRUE(package.items.empty());
    EXPECT_TRUE(package.melodies.empty());
}

// Empty texts still take two length bytes each, so the file is not just prefix and trailer: 100 +
// 18 x 2 + 230 = 366 bytes.
TEST(PackageReader, EmptyPackageHasEmptyTables) {
    TempDir dir;
    const std::string file = dir.file("saver");
    ASSERT_TRUE(writePackageFile(file, PackageContent{}).ok);
    Package package;
    ASSERT_TRUE(readPackage(file, ReadMode::Full, package).ok);
    EXPECT_TRUE(package.items.empty());
    EXPECT_EQ(package.header.PreviewSize, 0);
    for (const std::string& text : package.texts.text) EXPECT_TRUE(text.empty());
}

}  // namespace
}  // namespace glimmora::test
