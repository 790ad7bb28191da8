// The running show on several outputs of different sizes: the first picture
// on every output, composed at each one's own size; then the pictures go to
// the outputs in turn, the primary first; outputs come and go while the show
// runs; with DisableTwoMonitors the others show the backdrop. Items are solid
// colours cut in without an effect, so each output's whole bitmap tells which
// item it shows.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "core/virtual_timer.h"
#include "settings/memory_settings_store.h"
#include "slideshow/show.h"
#include "tests/package/package_fixture.h"
#include "tests/picture/bmp_writer.h"
#include "tests/support/no_text_renderer.h"
#include "trans/headless_surface.h"

namespace glimmora::test {
namespace {

constexpr Pixel kItemColours[] = {argb(255, 200, 40, 10), argb(255, 10, 180, 60),
                                  argb(255, 20, 60, 200), argb(255, 220, 200, 30)};
constexpr Pixel kBackdrop = argb(255, 0, 0, 0);
constexpr Pixel kUncovered = argb(255, 64, 64, 64);  // what an output shows before the show

// The colour covering the whole bitmap; nothing when it holds more than one.
std::optional<Pixel> uniformColour(const Bitmap32& bitmap) {
    if (bitmap.isEmpty()) return std::nullopt;
    const Pixel first = bitmap.row(0)[0];
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x)
            if (bitmap.row(y)[x] != first) return std::nullopt;
    return first;
}

// The item an output shows: 0..3, -1 for the backdrop, -2 for a mixture, -3
// for what it showed before the show.
int itemOn(const Bitmap32& bitmap) {
    const std::optional<Pixel> colour = uniformColour(bitmap);
    if (!colour) return -2;
    for (int i = 0; i < int(std::size(kItemColours)); ++i)
        if (*colour == kItemColours[i]) return i;
    if (*colour == kBackdrop) return -1;
    return *colour == kUncovered ? -3 : -2;
}

struct Output {
    Output(int width, int height) : bitmap(width, height), surface(bitmap) {
        bitmap.fill(kUncovered);
    }
    Bitmap32 bitmap;
    HeadlessSurface surface;
};

class OutputsShow : public ::testing::Test {
  protected:
    void start(bool disableOthers = false) {
        setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
        PackageContent c;
        c.texts.SaverName() = "Outputs";
        c.header.Seconds = 2;
        c.header.Loop = 1;
        c.header.Stretch = 1;
        c.header.BackColor1 = 0;
        c.header.BackColor2 = 0;
        for (const Pixel colour : kItemColours) {
            BmpWriteSpec spec;
            spec.width = 8;
            spec.height = 6;
            PackagedPiece<ItemRecord> item;
            item.record.Ext = ".bmp";
            item.data = payload(writeBmp(spec, std::vector<uint32_t>(48, colour)), true);
            c.items.push_back(item);
        }
        ASSERT_TRUE(writePackageFile(dir.file("saver"), c).ok);
        ASSERT_TRUE(loadSaver(dir.file("saver"), ReadMode::Full, false, store, random, data).ok);
        data.settings.Effect.clear();  // every picture cut in at once
        data.settings.DisableTwoMonitors = disableOthers;
        registerEngineDecoders(decoders);
        show = std::make_unique<Show>(
            data, flags,
            ShowServices{primary.surface, ui, clock, random, pool, slideTimer, decoders, text},
            primary.bitmap.width(), primary.bitmap.height());
        slideTimer.setTickHandler([this] { show->driver().TimerTimer(); });
        show->setDecodeAhead(false);
        show->addScreen({&second.surface, second.bitmap.width(), second.bitmap.height(), 2.0});
        show->addScreen({&third.surface, third.bitmap.width(), third.bitmap.height(), 1.5});
        ASSERT_TRUE(show->prepare());
        show->start();
    }
    void TearDown() override {
        show.reset();
        unsetenv("XDG_RUNTIME_DIR");
    }
    // The next picture: the slide timer's interval passes.
    void next() { scheduler.advance(2000); }
    std::vector<int> items() const {
        return {itemOn(primary.bitmap), itemOn(second.bitmap), itemOn(third.bitmap)};
    }

    TempDir dir;
    MemorySettingsStore store;
    Random random{5};
    SaverData data;
    RunFlags flags;
    VirtualClock clock;
    VirtualTimerScheduler scheduler{clock};
    VirtualTimer& slideTimer = scheduler.createTimer();
    BitmapPool pool;
    Output primary{320, 240}, second{200, 100}, third{90, 160};
    InlineDispatcher ui;
    PictureDecoderRegistry decoders;
    NoTextRenderer text;
    std::unique_ptr<Show> show;
};

TEST_F(OutputsShow, FirstPictureEverywhereThenEachOutputInTurn) {
    start();
    EXPECT_EQ(items(), (std::vector<int>{0, 0, 0}));
    EXPECT_TRUE(flags.dualMonitor);
    next();
    EXPECT_EQ(items(), (std::vector<int>{0, 1, 0}));
    next();
    EXPECT_EQ(items(), (std::vector<int>{0, 1, 2}));
    next();
    EXPECT_EQ(items(), (std::vector<int>{3, 1, 2}));
    next();
    EXPECT_EQ(items(), (std::vector<int>{3, 0, 2}));
}

TEST_F(OutputsShow, OutputsComeAndGoWhileTheShowRuns) {
    start();
    next();  // item 1 on the second output
    show->removeScreen(second.surface);
    EXPECT_EQ(show->outputCount(), 2u);
    const Bitmap32 secondAsLeft = second.bitmap;
    next();  // the turn after the second output's: the third
    EXPECT_EQ(items()[0], 0);
    EXPECT_EQ(items()[2], 2);
    next();
    EXPECT_EQ(items()[0], 3);
    EXPECT_EQ(itemOn(second.bitmap), itemOn(secondAsLeft)) << "a removed output was drawn on";

    Output added(64, 48);
    show->addScreen({&added.surface, 64, 48, 1.0});
    EXPECT_EQ(itemOn(added.bitmap), -3) << "the output's window shows black until its turn";
    next();  // the third output's turn, then the added one's
    EXPECT_EQ(items()[2], 0);
    next();
    EXPECT_EQ(itemOn(added.bitmap), 1);
    EXPECT_EQ(show->outputCount(), 3u);
}

TEST_F(OutputsShow, DisableTwoMonitorsKeepsPicturesOnThePrimary) {
    start(true);
    EXPECT_FALSE(flags.dualMonitor);
    EXPECT_EQ(items(), (std::vector<int>{0, -1, -1}));
    for (int item = 1; item < 4; ++item) {
        next();
        EXPECT_EQ(items(), (std::vector<int>{item, -1, -1}));
    }
}

}  // namespace
}  // namespace glimmora::test
