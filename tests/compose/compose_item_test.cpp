/*
 * Composes single items of a package that is written to disk and read back, and checks the
 * resulting pixels. The fixture's SetUp builds four items and one mask, and the tests pick items
 * by their index in that list. The fake decoder and the one-pixel caption renderer put each layer
 * on pixels that can be worked out by hand. Each test passes context(), built from the fixture's
 * members, and a 10x6 composition to the same composer_.
 */
#include "compose/compose_item.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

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

// Draws every caption as one pixel of the text colour at the block's top-left.
class DotRenderer final : public TextRenderer {
  public:
    TextSize measure(const CaptionFont&, std::string_view) override { return {1, 1}; }
    void drawText(Bitmap32& target, const CaptionFont&, std::string_view, const Rect& box,
                  Pixel colour) override {
        target.setPixel(box.left, box.top, colour);
    }
    TextSize measureDoubleSize(const CaptionFont&, std::string_view) override { return {2, 2}; }
    void renderDoubleSize(const CaptionFont&, std::string_view, int x, int y,
                          Coverage& coverage) override {
        // Marks a 2x2 block as fully covered, matching measureDoubleSize. Pixels past the right or
        // bottom edge are skipped, so x and y must not be negative.
        for (int dy : {0, 1})
            for (int dx : {0, 1})
                if (x + dx < coverage.width && y + dy < coverage.height)
                    coverage.values[size_t(y + dy) * size_t(coverage.width) + size_t(x + dx)] = 255;
    }
};

class ComposeItem : public ::testing::Test {
  protected:
    void SetUp() override {
        // The final 1 replaces a value that is already set, so each test gets its own directory
        // instead of the previous test's.
        setenv("XDG_RUNTIME_DIR", runtime_.path().c_str(), 1);
        PackageContent content;
        auto addItem = [&](const char* ext, std::vector<uint8_t> bytes, int stretch, int mask) {
            PackagedPiece<ItemRecord> item;
            item.record.Ext = ext;
            item.record.ItemStretch = stretch;
            item.record.MaskIndex = mask;
            item.data = payload(std::move(bytes), true);
            content.items.push_back(item);
        };
        // One red corner on green makes left and right differ, so that mirroring can be seen.
        Bitmap32 picture = flat(4, 2, 0xFF00FF00);
        picture.setPixel(0, 0, 0xFFFF0000);
        addItem(".tst", encodeTestPicture(picture), 2, -1);  // natural size, centred
        // Changes the copy already in the list, so this has to follow the first addItem.
        content.items[0].record.CaptionText.assign(1, 'x');
        content.items[0].record.CaptionPosition = 4;  // bottom right
        content.items[0].record.CaptionColor = 0xFFFFFF;
        content.items[0].record.PictureFlags = 1;           // mirrored
        addItem(".tst", encodeTestPicture(picture), 1, 0);  // stretched, black mask
        addItem(".avi", {1, 2, 3}, -1, -1);
        // Has a decodable extension, but three bytes are fewer than the six the test decoder needs
        // for its header.
        addItem(".tst", {1, 2, 3}, -1, -1);  // damaged
        PackagedPiece<MaskRecord> mask;
        mask.record.MaskType = 0;
        // Blue 0 means opacity 0, so this mask hides the whole picture.
        mask.data = payload(encodeTestPicture(flat(2, 2, 0xFF000000)), true);
        content.masks.push_back(mask);
        const std::string file = files_.file("player");
        // A fatal failure here ends SetUp, and the test body is then not run.
        ASSERT_TRUE(writePackageFile(file, content).ok);
        ASSERT_TRUE(readPackage(file, ReadMode::Full, package_).ok);
        logo_.build(flat(1, 1, 0xFF0000FF), kNoColour);
        logo_.setPlacement(0, 0, 0);
    }
    ComposeContext context() {
        return {package_, decoders_, text_, random_, &logo_, 0x00FFFFFF, 0};
    }
    TempDir files_, runtime_;
    Package package_;
    PictureDecoderRegistry decoders_ = testDecoders();
    DotRenderer text_;
    Random random_{1};
    Logo logo_;
    ItemComposer composer_;
};

TEST_F(ComposeItem, PictureFlagsPlaceLogoAndCaptionInOrder) {
    Bitmap32 composition = flat(10, 6, 0xFF222222);
    const Rect rect = composer_.extractAndCompose(context(), 0, composition);
    // Natural size 4x2, centred: left (10 - 4) / 2 = 3, top (6 - 2) / 2 = 2.
    EXPECT_EQ(rect, (Rect{3, 2, 7, 4}));
    EXPECT_EQ(composition.pixel(6, 2), 0xFFFF0000u);  // the red corner, mirrored to the right
    EXPECT_EQ(composition.pixel(3, 2), 0xFF00FF00u);
    EXPECT_EQ(composition.pixel(2, 2), 0xFF222222u);  // backdrop outside the rectangle
    EXPECT_EQ(composition.pixel(0, 0), 0xFF0000FFu);  // logo at the top left
    EXPECT_EQ(composition.pixel(9, 5), 0xFFFFFFFFu);  // caption at the bottom right
    // The extracted file is gone.
    EXPECT_FALSE(std::filesystem::exists(tempFilePath(kItemFilePrefix, ".tst")));
}

TEST_F(ComposeItem, BlackMaskLeavesOnlyBackdropLogoAndCaption) {
    Bitmap32 composition = flat(10, 6, 0xFF222222);
    // Item 1 has no caption text, so the logo's pixel is the one change to the backdrop.
    composer_.extractAndCompose(context(), 1, composition);
    EXPECT_TRUE(composer_.hasMask());
    Bitmap32 expected = flat(10, 6, 0xFF222222);
    expected.setPixel(0, 0, 0xFF0000FF);
    EXPECT_EQ(composition, expected);
}

TEST_F(ComposeItem, VideosDamagedFilesAndMissingItemsAreErrors) {
    Bitmap32 composition = flat(10, 6, 0xFF222222);
    // 2 is the video, 3 the damaged picture, 4 is one past the last item and -1 lies before the
    // first.
    for (const int index : {2, 3, 4, -1})
        EXPECT_THROW(composer_.extractAndCompose(context(), index, composition), DecodeError)
            << index;
    // All four calls shared this bitmap, so a failed call may not draw even the logo.
    EXPECT_EQ(composition, flat(10, 6, 0xFF222222));
    EXPECT_FALSE(std::filesystem::exists(tempFilePath(kItemFilePrefix, ".tst")));
}

}  // namespace
}  // namespace glimmora::test
