// glimmora-pack unpack, then build: a saver taken apart and built again is
// the same saver, byte for byte (the writer compresses the same pieces the
// same way), for the demo and for a package with every kind of piece.

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/package/package_fixture.h"
#include "tests/support/run_command.h"

namespace glimmora::test {
namespace {

const std::string kBin = std::string(GLIMMORA_BINARY_DIR) + "/";

using Bytes = std::vector<uint8_t>;

// Every piece, texts with Latin-1 letters, line breaks and quotes, settings
// away from their defaults, pieces compressed and stored.
PackageContent everyKindOfPiece() {
    PackageContent c;
    c.header.Seconds = 17;
    c.header.DisplayOrder = 2;
    c.header.BackColor1 = int32_t(0x80000005);  // a system colour
    c.header.GradientStyle = 7;
    c.header.Loop = 0;
    c.header.ExitMouseMove = 1;
    c.header.WallpaperKeyAllowed = 1;
    c.header.LogoPosition = 4;
    c.header.LogoTransparentColor = 0x00FF00FF;
    c.header.BackdropPictureExt = ".png";
    c.header.ExitBannerExt = ".gif";
    c.header.LogoExt = ".bmp";
    c.texts.SaverName() = "Fj\xF8rd \"north\"";
    c.texts.text[1] = "About\nthis \\ saver";
    c.texts.Effect() = std::string("\x01\x05\x78", 3);
    c.texts.text[17] = "[Screen Saver]\n";
    for (int i = 0; i < 3; ++i) {
        PackagedPiece<ItemRecord> item;
        item.record.Ext = i == 2 ? ".MPEG" : ".jpg";
        item.record.CaptionText = "caption " + std::to_string(i);
        item.record.CaptionColor = -1;
        item.record.ItemEffect = std::string("\x02\x03", 2);
        item.record.MaskIndex = i == 0 ? 0 : -1;
        item.record.SoundIndex = i == 1 ? 0 : -1;
        item.data = payload(pattern(3000 + size_t(i), uint8_t(i)), i != 1);
        c.items.push_back(item);
    }
    PackagedPiece<MaskRecord> mask;
    mask.record.MaskType = 1;
    mask.data = payload(pattern(600, 9), true);
    c.masks.push_back(mask);
    PackagedPiece<SoundRecord> sound;
    sound.record.SoundExt = ".wavex1";
    sound.data = payload(pattern(500, 3), false);
    c.sounds.push_back(sound);
    for (int i = 0; i < 2; ++i) {
        PackagedPiece<MelodyRecord> melody;
        melody.record.Ext = i ? ".ogg" : ".mid";
        melody.data = payload(pattern(700 + size_t(i), uint8_t(40 + i)), i == 0);
        c.melodies.push_back(melody);
    }
    c.preview = payload(pattern(300, 77), false);
    c.configBanner = payload({'B', 'M', 1, 2, 3, 4, 5, 6}, false);
    c.exitBanner = payload(pattern(400, 79), true);
    c.logo = payload(pattern(200, 80), true);
    c.backdrop = payload(pattern(900, 81), true);
    return c;
}

// Unpacks saver into dir/unpacked and builds it again with the same player
// (the saver's first prefixSize bytes); returns the rebuilt file's bytes.
Bytes rebuilt(const TempDir& dir, const std::string& saver, size_t prefixSize) {
    const Bytes original = readBytes(saver);
    writeBytes(dir.file("player"), Bytes(original.begin(), original.begin() + long(prefixSize)));
    const auto unpacked =
        runCommand(kBin + "glimmora-pack unpack " + saver + " " + dir.file("unpacked"));
    EXPECT_EQ(unpacked.status, 0) << unpacked.err;
    EXPECT_EQ(unpacked.err, "");  // nothing the manifest could not say
    const auto built = runCommand(kBin + "glimmora-pack build " + dir.file("unpacked/saver.toml") +
                                  " -o " + dir.file("again") + " --engine " + dir.file("player"));
    EXPECT_EQ(built.status, 0) << built.err;
    return readBytes(dir.file("again"));
}

TEST(PackUnpackCli, EveryKindOfPieceRoundTrips) {
    TempDir dir;
    const std::string saver = dir.file("saver");
    ASSERT_TRUE(writePackageFile(saver, everyKindOfPiece()).ok);
    EXPECT_EQ(rebuilt(dir, saver, 100), readBytes(saver));
    // The pieces lie in the folder by name, the web banner named by its bytes.
    for (const char* name :
         {"item-000.jpg", "item-002.MPEG", "mask-000.png", "sound-000.wavex1", "melody-001.ogg",
          "preview.bmp", "config-banner.bmp", "logo.bmp", "backdrop.png", "exit-banner.gif"})
        EXPECT_TRUE(std::filesystem::exists(dir.file(std::string("unpacked/") + name))) << name;
}

TEST(PackUnpackCli, DemoSaverRoundTrips) {
    TempDir dir;
    writeBytes(dir.file("engine"), pattern(64, 1));
    const auto built =
        runCommand(kBin + "glimmora-pack build " + GLIMMORA_SOURCE_DIR + "/demo/demo.toml -o " +
                   dir.file("demo") + " --engine " + dir.file("engine"));
    ASSERT_EQ(built.status, 0) << built.err;
    EXPECT_EQ(rebuilt(dir, dir.file("demo"), 64), readBytes(dir.file("demo")));
}

// A hostile package's extensions name no path outside the folder, and a
// folder with files in it is not written into.
TEST(PackUnpackCli, ExtensionsNeverLeaveTheFolder) {
    TempDir dir;
    PackageContent c;
    PackagedPiece<ItemRecord> item;
    item.record.Ext = "/../x";
    item.data = payload(pattern(100, 5), false);
    c.items.push_back(item);
    ASSERT_TRUE(writePackageFile(dir.file("saver"), c).ok);
    const auto unpacked =
        runCommand(kBin + "glimmora-pack unpack " + dir.file("saver") + " " + dir.file("out"));
    ASSERT_EQ(unpacked.status, 0) << unpacked.err;
    EXPECT_NE(unpacked.err.find("cannot name a file"), std::string::npos) << unpacked.err;
    EXPECT_TRUE(std::filesystem::exists(dir.file("out/item-000.bin")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("x")));

    const auto again =
        runCommand(kBin + "glimmora-pack unpack " + dir.file("saver") + " " + dir.file("out"));
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.err.find("not an empty folder"), std::string::npos) << again.err;
}

}  // namespace
}  // namespace glimmora::test
