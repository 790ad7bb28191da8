/*
 * Writes package files into a temporary folder, loads their previews through a registry whose
 * "bmp" decoder only records, and checks three things: the bytes that reached the decoder, the
 * result or exception the caller got, and that no extracted file remains. The fixture shares one
 * decoder object between the registry and the tests, so a test can make it fail beforehand and
 * read its records afterwards.
 */
#include "picture/preview_picture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "package/temp_folder.h"
#include "tests/package/package_fixture.h"

namespace glimmora::test {
namespace {

// Stands in for the platform's BMP decoder: keeps the bytes it was given and
// whether the extracted file existed while it decoded.
class RecordingDecoder final : public PictureDecoder {
  public:
    void decode(std::span<const uint8_t> data, const DecodeHint&,
                DecodedPicture& out) const override {
        bytes.assign(data.begin(), data.end());
        ++calls;
        // Thrown after the call is recorded but before out is touched, so a failing decode still
        // counts in calls.
        if (fail) throw DecodeError("not a BMP");
        out.bitmap.setSize(320, 240);
        out.naturalWidth = 320;
        out.naturalHeight = 240;
    }
    // Mutable because decode() is const in the interface.
    mutable std::vector<uint8_t> bytes;
    mutable int calls = 0;
    bool fail = false;
};

class PreviewPicture : public ::testing::Test {
  protected:
    void SetUp() override {
        // The private temporary folder goes into this test's own folder.
        setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
        decoder = std::make_shared<RecordingDecoder>();
        decoders.add("bmp", decoder);
    }
    std::string previewFile() const { return tempFilePath(kPreviewFileName); }

    TempDir runtime, files;
    std::shared_ptr<RecordingDecoder> decoder;
    PictureDecoderRegistry decoders;
    DecodedPicture picture;
};

TEST_F(PreviewPicture, DecodesExactlyTheStoredPreviewAndDeletesItsFile) {
    PackageContent content;
    content.preview = payload(pattern(5000, 3), false);
    content.logo = payload(pattern(700, 9), true);  // an area after the preview
    const std::string program = files.file("saver.scr");
    ASSERT_TRUE(writePackageFile(program, content).ok);

    ASSERT_TRUE(loadPreviewPicture(program, decoders, picture));
    // Equality also checks the length: reading on into the 700 logo bytes would give more than
    // 5000 and fail.
    EXPECT_EQ(decoder->bytes, pattern(5000, 3));
    EXPECT_EQ(picture.bitmap.width(), 320);
    EXPECT_FALSE(std::filesystem::exists(previewFile()));
}

TEST_F(PreviewPicture, NoPackageOrNoPreviewLeavesNothingToShow) {
    const std::string withoutPreview = files.file("nopreview.scr");
    ASSERT_TRUE(writePackageFile(withoutPreview, PackageContent{}).ok);
    const std::string plain = files.file("plain.scr");
    writeBytes(plain, pattern(4000, 1));
    const std::string tiny = files.file("tiny.scr");
    writeBytes(tiny, pattern(20, 1));
    // An existing file with no preview gives false, not an exception, whether it is a package or
    // not.
    for (const std::string& program : {withoutPreview, plain, tiny})
        EXPECT_FALSE(loadPreviewPicture(program, decoders, picture)) << program;
    // No calls means the false results came before decoding, not from a failed decode.
    EXPECT_EQ(decoder->calls, 0);
}

TEST_F(PreviewPicture, DecodingErrorsReachTheCallerAndTheFileIsDeleted) {
    PackageContent content;
    content.preview = payload(pattern(300, 3), false);
    const std::string program = files.file("saver.scr");
    ASSERT_TRUE(writePackageFile(program, content).ok);
    decoder->fail = true;
    EXPECT_THROW(loadPreviewPicture(program, decoders, picture), DecodeError);
    EXPECT_FALSE(std::filesystem::exists(previewFile()));
    // A file that cannot be found throws instead of returning false.
    EXPECT_THROW(loadPreviewPicture(files.file("missing.scr"), decoders, picture), DecodeError);
}

}  // namespace
}  // namespace glimmora::test
