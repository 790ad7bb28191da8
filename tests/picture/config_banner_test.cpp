// The web banner's format is known by its first bytes; the banner is read from
// the package's web banner area.

#include "picture/config_banner.h"

#include <gtest/gtest.h>

#include "package/reader.h"
#include "tests/package/package_fixture.h"
#include "tests/picture/bmp_writer.h"

namespace glimmora::test {
namespace {

TEST(ConfigBanner, FormatFromTheFirstBytes) {
    // The last three inputs yield an empty extension: one byte cannot hold the two-byte BMP
    // signature, four bytes of the PNG signature are not taken for a PNG, and empty data must be
    // accepted without a match. TIFF is listed in both byte orders, so 42 comes before or after
    // its zero byte.
    const std::pair<std::vector<uint8_t>, std::string_view> cases[] = {
        {{'B', 'M', 0, 0}, "bmp"},
        {{0xFF, 0xD8, 0xFF, 0xE0}, "jpg"},
        {{'G', 'I', 'F', '8', '9', 'a'}, "gif"},
        {{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}, "png"},
        {{'I', 'I', 42, 0}, "tif"},
        {{'M', 'M', 0, 42}, "tif"},
        {{0, 0, 1, 0, 1, 0}, "ico"},
        {{'B'}, ""},
        {{0x89, 'P', 'N', 'G'}, ""},
        {{}, ""},
    };
    for (const auto& [bytes, extension] : cases)
        EXPECT_EQ(pictureExtensionOfData(bytes), extension) << bytes.size();
}

TEST(ConfigBanner, DecodedFromThePackage) {
    TempDir dir;
    PackageContent content;
    content.texts.SaverName() = "Banner";
    // The spec stays at its default of 24 bits, so the file stores no alpha and the 0xFF expected
    // below has to come from decoding.
    BmpWriteSpec spec;
    spec.width = 6;
    spec.height = 4;
    content.configBanner = payload(writeBmp(spec, std::vector<uint32_t>(24, 0xFF3366CC)), false);
    Bitmap32 picture(6, 4);
    picture.fill(0xFF3366CC);
    ASSERT_TRUE(writePackageFile(dir.file("saver"), content).ok);
    Package package;
    ASSERT_TRUE(readPackage(dir.file("saver"), ReadMode::Configuration, package).ok);
    PictureDecoderRegistry decoders;
    registerEngineDecoders(decoders);
    DecodedPicture banner;
    ASSERT_TRUE(loadConfigBanner(package, decoders, banner));
    EXPECT_EQ(banner.bitmap, picture);

    package.header.ConfigBannerSize = 0;
    // Zeroing the size in the header of a package already read is enough to make the load report
    // no banner.
    EXPECT_FALSE(loadConfigBanner(package, decoders, banner));
}

}  // namespace
}  // namespace glimmora::test
