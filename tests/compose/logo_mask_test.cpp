/*
 * Checks how logos, masks and the backdrop picture turn decoded pixels into the bitmaps used for
 * drawing. The first tests build small pictures in memory and pass them straight to the logo and
 * mask code, comparing single pixels. The PackageFiles tests take the longer path: the fixture
 * writes a package to disk and reads it back, and the loaders then extract, decode and convert its
 * pieces. Failure differs by loader: a logo or mask ends up empty, while the backdrop picture
 * throws.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "compose/backdrop_picture.h"
#include "compose/logo.h"
#include "compose/mask.h"
#include "core/colour.h"
#include "package/reader.h"
#include "package/temp_folder.h"
#include "tests/compose/fake_decoder.h"
#include "tests/package/package_fixture.h"

namespace glimmora::test {
namespace {

Bitmap32 flat(int w, int h, Pixel p) {
    Bitmap32 b(w, h);
    b.fill(p);
    return b;
}

TEST(Logo, TransparentColourAndUndrawnPartsVanish) {
    // Key: package colour red 255 (0x0000FF) -> pixel 0xFFFF0000.
    Bitmap32 picture = flat(3, 2, 0xFF00FF00);
    picture.setPixel(0, 0, 0xFFFF0000);  // the key colour
    picture.setPixel(1, 0, 0x00123456);  // transparent in the picture: takes the key
    // Black at alpha 128 lets 127/255 of the key's red through, so the result is a red near 127,
    // no longer equal to the key. The tolerance of 1 below leaves the rounding open.
    picture.setPixel(2, 0, 0x80000000);  // half over the key: a dark red, kept
    Logo logo;
    logo.build(picture, 0x0000FF);
    const Bitmap32& b = *logo.bitmap();
    EXPECT_EQ(b.pixel(0, 0), 0u);
    EXPECT_EQ(b.pixel(1, 0), 0u);
    EXPECT_EQ(alphaOf(b.pixel(2, 0)), 255u);
    EXPECT_NEAR(double(redOf(b.pixel(2, 0))), 127.0, 1.0);
    EXPECT_EQ(b.pixel(0, 1), 0xFF00FF00u);
}

TEST(Logo, NoColourKeepsEveryPixelOpaque) {
    Bitmap32 picture = flat(2, 1, 0xFFFFFFFF);
    picture.setPixel(0, 0, 0x00000000);
    Logo logo;
    logo.build(picture, kNoColour);
    // The no-colour value reads as white: undrawn parts become opaque white.
    EXPECT_EQ(logo.bitmap()->pixel(0, 0), 0xFFFFFFFFu);
    // This pixel equals the white put under undrawn parts and still stays opaque, so kNoColour
    // keys nothing out.
    EXPECT_EQ(logo.bitmap()->pixel(1, 0), 0xFFFFFFFFu);
}

TEST(Logo, SystemColourKeyIsResolved) {
    // Taken from the conversion and not written as a literal, so the test holds whatever colour
    // the value resolves to.
    const Pixel resolved = colourToPixel(0x80000005);
    Bitmap32 picture = flat(2, 1, resolved);
    // Flips the lowest bit of red, green and blue and leaves alpha alone: a near miss must not
    // count as the key.
    picture.setPixel(1, 0, resolved ^ 0x00010101);
    Logo logo;
    logo.build(picture, 0x80000005);
    EXPECT_EQ(logo.bitmap()->pixel(0, 0), 0u);
    EXPECT_EQ(alphaOf(logo.bitmap()->pixel(1, 0)), 255u);
}

TEST(Logo, DrawnAtItsPlaceOnlyWhereOpaque) {
    Bitmap32 picture = flat(100, 50, 0xFF0000FF);
    picture.setPixel(0, 0, 0xFFFFFFFF);  // made transparent by the key below
    Logo logo;
    logo.build(picture, 0xFFFFFF);
    // Code 4 is the bottom right corner and the margins push inwards: left = 1024 - 100 - 10 =
    // 914, top = 768 - 50 - 20 = 698.
    logo.setPlacement(4, 10, 20);
    Bitmap32 screen = flat(1024, 768, 0xFF111111);
    logo.draw(screen);
    // R = (914, 698, 1014, 748).
    EXPECT_EQ(screen.pixel(914, 698), 0xFF111111u);  // the transparent pixel
    EXPECT_EQ(screen.pixel(915, 698), 0xFF0000FFu);
    EXPECT_EQ(screen.pixel(1013, 747), 0xFF0000FFu);
    // The four points from here lie one pixel outside each edge, since right (1014) and bottom
    // (748) are exclusive.
    EXPECT_EQ(screen.pixel(913, 720), 0xFF111111u);
    EXPECT_EQ(screen.pixel(1014, 720), 0xFF111111u);
    EXPECT_EQ(screen.pixel(950, 748), 0xFF111111u);
    EXPECT_EQ(screen.pixel(950, 697), 0xFF111111u);
    // No logo: nothing drawn.
    Logo none;
    Bitmap32 untouched = flat(8, 8, 0xFF111111);
    none.draw(untouched);
    EXPECT_EQ(untouched, flat(8, 8, 0xFF111111));
}

TEST(Mask, ColoursBecomeOpaqueAndTransparentPartsBlack) {
    Bitmap32 picture = flat(2, 1, 0x00808080);
    picture.setPixel(1, 0, 0xFFFFFFFF);
    Bitmap32 bmp, png;
    maskFromPicture(picture, 0, bmp);
    maskFromPicture(picture, 1, png);
    EXPECT_EQ(bmp.pixel(0, 0), 0xFF808080u);  // a BMP's colours as they are
    EXPECT_EQ(png.pixel(0, 0), 0xFF000000u);  // undrawn: black
    EXPECT_EQ(png.pixel(1, 0), 0xFFFFFFFFu);
}

// A package with a logo, a backdrop picture and three masks (one damaged), read back.
class PackageFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        // The final 1 replaces a value that is already set, so the test runs with its own runtime
        // folder. This has to come before the loaders extract anything.
        setenv("XDG_RUNTIME_DIR", runtime_.path().c_str(), 1);
        PackageContent content;
        content.header.LogoExt = ".tst";
        // Red is the lowest byte of a package colour, so this matches the pixel 0xFFFF0000 set at
        // the logo's corner below.
        content.header.LogoTransparentColor = 0x0000FF;
        content.header.LogoPosition = 0;
        content.header.LogoMarginX = 1;
        content.header.LogoMarginY = 2;
        content.header.BackdropPictureExt = ".tst";
        Bitmap32 logo = flat(4, 3, 0xFF00FF00);
        logo.setPixel(0, 0, 0xFFFF0000);
        content.logo = payload(encodeTestPicture(logo), true);
        content.backdrop = payload(encodeTestPicture(flat(5, 5, 0xFF123456)), true);
        for (const auto& [type, bytes] : {std::pair{0, encodeTestPicture(flat(6, 6, 0xFF404040))},
                                          {1, encodeTestPicture(flat(3, 2, 0x00FFFFFF))},
                                          {2, std::vector<uint8_t>{'T', 'S', 'T', '1', 9}}}) {
            PackagedPiece<MaskRecord> mask;
            mask.record.MaskType = uint8_t(type);
            // The flag is false for type 0 and true for the others, so the mask loader meets both
            // kinds of payload.
            mask.data = payload(bytes, type != 0);
            content.masks.push_back(mask);
        }
        const std::string file = files_.file("player");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a
        // half-read package.
        ASSERT_TRUE(writePackageFile(file, content).ok);
        ASSERT_TRUE(readPackage(file, ReadMode::Full, package_).ok);
    }
    TempDir files_, runtime_;
    Package package_;
    PictureDecoderRegistry decoders_ = testDecoders();
};

TEST_F(PackageFiles, LogoIsExtractedDecodedAndKeyedOut) {
    Logo logo;
    logo.load(package_, decoders_);
    ASSERT_TRUE(logo.bitmap().has_value());
    EXPECT_EQ(logo.bitmap()->pixel(0, 0), 0u);
    EXPECT_EQ(logo.bitmap()->pixel(3, 2), 0xFF00FF00u);
    Bitmap32 screen = flat(20, 20, 0xFF000000);
    logo.draw(screen);
    // Margins 1 and 2 from the top left put the 4 x 3 logo at (1, 2, 5, 5), so this is logo pixel
    // (1, 1).
    EXPECT_EQ(screen.pixel(2, 3), 0xFF00FF00u);  // (1, 2) is the keyed-out corner
    EXPECT_EQ(screen.pixel(1, 2), 0xFF000000u);
    // The extracted file stays for the next run to overwrite.
    EXPECT_TRUE(std::filesystem::exists(tempFilePath(kLogoFilePrefix, ".tst")));
}

TEST_F(PackageFiles, BrokenLogoLeavesNoLogo) {
    Logo logo;
    // Gives the logo a bitmap first, so the check proves that a failed load drops the earlier one.
    logo.build(flat(1, 1, 0xFFFFFFFF), kNoColour);
    logo.load(package_, PictureDecoderRegistry{});  // no decoder for ".tst"
    EXPECT_FALSE(logo.bitmap().has_value());
}

TEST_F(PackageFiles, BackdropPictureIsDecodedAtNaturalSize) {
    const Bitmap32 picture = loadBackdropPicture(package_, decoders_);
    EXPECT_EQ(picture, flat(5, 5, 0xFF123456));
    // Callers of this loader must be ready to catch the error.
    EXPECT_THROW(loadBackdropPicture(package_, PictureDecoderRegistry{}), DecodeError);
}

TEST_F(PackageFiles, MasksLoadByTypeAndFailuresLeaveTheBitmapEmpty) {
    Bitmap32 bmp, png, damaged, missing;
    LoadMask(package_, decoders_, 0, bmp);
    LoadMask(package_, decoders_, 1, png);
    LoadMask(package_, decoders_, 2, damaged);
    // No mask of type 7 was packed; the caller sees the same empty bitmap as for a damaged one.
    LoadMask(package_, decoders_, 7, missing);
    EXPECT_EQ(bmp, flat(6, 6, 0xFF404040));
    EXPECT_EQ(png, flat(3, 2, 0xFF000000));
    EXPECT_TRUE(damaged.isEmpty());
    EXPECT_TRUE(missing.isEmpty());
    // Every mask file is deleted after use.
    for (const char* name : {"SSMASK.bmp", "SSMASK.png", "SSMASK.gif"})
        EXPECT_FALSE(std::filesystem::exists(TempFolder() + name)) << name;
}

}  // namespace
}  // namespace glimmora::test
