// Decoding the next item ahead on a worker thread changes when the work is done,
// never what the show paints: the same items, the same pixels at every step, the
// same random draws, in every order; and no item is decoded twice.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "compose/decode_ahead.h"
#include "core/virtual_timer.h"
#include "package/temp_folder.h"
#include "picture/bmp_decoder.h"
#include "settings/memory_settings_store.h"
#include "settings/saver_data.h"
#include "slideshow/show.h"
#include "tests/package/package_fixture.h"
#include "tests/picture/bmp_writer.h"
#include "tests/support/no_text_renderer.h"
#include "tests/trans/step_checksums.h"
#include "trans/headless_surface.h"
#include "trans/queued_dispatcher.h"

namespace glimmora::test {
namespace {

// The engine's BMP decoder, counting its decodes and those off the calling thread.
class CountingDecoder final : public PictureDecoder {
  public:
    explicit CountingDecoder(std::thread::id mainThread) : mainThread_(mainThread) {}
    void decode(std::span<const uint8_t> data, const DecodeHint& hint,
                DecodedPicture& out) const override {
        ++decodes;
        if (std::this_thread::get_id() != mainThread_) ++offMainThread;
        bmp_.decode(data, hint, out);
    }
    mutable std::atomic<int> decodes{0};
    mutable std::atomic<int> offMainThread{0};

  private:
    std::thread::id mainThread_;
    BmpDecoder bmp_;
};

// A picture whose every pixel says where it is and which picture it belongs to.
std::vector<uint8_t> positionBmp(int width, int height, uint8_t tag) {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(argb(255, uint32_t(x * 3), uint32_t(y * 5), tag));
    BmpWriteSpec spec;
    spec.width = width;
    spec.height = height;
    return writeBmp(spec, pixels);
}

// Six items: fitted, stretched, placed at random (modes 3 and 5), flipped and
// grey, and one damaged file that the show must skip in the same way.
std::string writeShow(const TempDir& dir, int32_t order) {
    PackageContent content;
    content.header.Seconds = 1;
    content.header.DisplayOrder = order;
    content.header.EffectSpeed = 10;
    content.header.RandomColors = 1;  // the backdrop draws new colours at every tick
    content.header.RenewPerPicture = 1;
    content.texts.SaverName() = "Ahead";
    content.texts.Effect() = std::string{char(5), char(71), char(103), char(115), char(117)};
    const struct {
        int width, height, stretch, flags;
        bool damaged;
    } items[] = {{40, 30, 0, 0, false}, {20, 36, 1, 1, false}, {30, 20, 3, 0, false},
                 {50, 40, 5, 4, false}, {24, 24, -1, 2, true}, {36, 28, 5, 0, false}};
    uint8_t tag = 40;
    for (const auto& item : items) {
        PackagedPiece<ItemRecord> piece;
        piece.record.Ext = ".bmp";
        piece.record.ItemStretch = item.stretch;
        piece.record.PictureFlags = item.flags;
        std::vector<uint8_t> bytes = positionBmp(item.width, item.height, tag += 30);
        if (item.damaged) bytes.resize(30);
        piece.data = payload(std::move(bytes), tag % 60 == 0);
        content.items.push_back(std::move(piece));
    }
    const std::string path = dir.file("show.saver");
    EXPECT_TRUE(writePackageFile(path, content).ok);
    return path;
}

struct ShowRecord {
    std::vector<int32_t> items;   // the picture on screen after every tick
    std::vector<uint64_t> steps;  // a hash of the screen after every step and final copy
    int decodes = 0;
    int offMainThread = 0;
};

ShowRecord playShow(const std::string& path, bool decodeAhead) {
    MemorySettingsStore store;
    Random random(11);
    SaverData data;
    EXPECT_TRUE(loadSaver(path, ReadMode::Full, false, store, random, data).ok);

    VirtualClock clock(1000);
    VirtualTimerScheduler scheduler(clock);
    BitmapPool pool;
    Bitmap32 screen(64, 48);
    screen.fill(kOpaqueBlack);
    HeadlessSurface surface(screen);
    QueuedDispatcher ui;  // RestartTimer on this thread, like the player
    auto counting = std::make_shared<CountingDecoder>(std::this_thread::get_id());
    PictureDecoderRegistry decoders;
    decoders.add("bmp", counting);
    NoTextRenderer text;  // items carry no captions
    VirtualTimer& slideTimer = scheduler.createTimer();
    RunFlags runFlags;
    runFlags.show = true;

    ShowRecord run;
    surface.onStep = [&](const Bitmap32& s) { run.steps.push_back(screenHash(s)); };
    surface.onFinal = surface.onStep;
    {
        Show show(data, runFlags,
                  {surface, ui, clock, random, pool, slideTimer, decoders, text, nullptr}, 64, 48);
        show.setDecodeAhead(decodeAhead);
        slideTimer.setTickHandler([&] {
            show.driver().TimerTimer();
            run.items.push_back(show.currentPictureIndex());
        });
        EXPECT_TRUE(show.prepare());
        show.start();
        run.steps.push_back(screenHash(screen));
        while (scheduler.now() < 20000 && scheduler.runNext(20000)) {
            show.runner().waitUntilIdle();
            ui.runPending();
        }
    }
    run.decodes = counting->decodes;
    run.offMainThread = counting->offMainThread;
    return run;
}

class DriverDecodeAhead : public ::testing::TestWithParam<int32_t> {};

// Items are extracted under fixed names into the user's temporary folder; tests
// running side by side get a folder each, as two users would.
class PrivateRuntimeFolder {
  public:
    PrivateRuntimeFolder() {
        if (const char* old = std::getenv("XDG_RUNTIME_DIR")) old_ = old;
        setenv("XDG_RUNTIME_DIR", dir_.path().c_str(), 1);
    }
    ~PrivateRuntimeFolder() {
        if (old_) {
            setenv("XDG_RUNTIME_DIR", old_->c_str(), 1);
        } else {
            unsetenv("XDG_RUNTIME_DIR");
        }
    }

  private:
    TempDir dir_;
    std::optional<std::string> old_;
};

TEST_P(DriverDecodeAhead, PaintsWhatDecodingAtTheTickPaints) {
    const PrivateRuntimeFolder runtime;
    TempDir dir;
    const std::string path = writeShow(dir, GetParam());
    const ShowRecord atTheTick = playShow(path, false);
    const ShowRecord ahead = playShow(path, true);

    ASSERT_GT(atTheTick.items.size(), 8u);
    EXPECT_EQ(ahead.items, atTheTick.items);
    EXPECT_EQ(ahead.steps, atTheTick.steps);
    EXPECT_EQ(atTheTick.offMainThread, 0);
    // Every picture, the first one too, was decoded on the worker, and
    // none was decoded twice: at most the item after the last tick is extra.
    EXPECT_EQ(ahead.offMainThread, ahead.decodes);
    EXPECT_LE(ahead.decodes, atTheTick.decodes + 1);
}

// Holds every decode until released, and says when one has begun.
class GatedDecoder final : public PictureDecoder {
  public:
    void decode(std::span<const uint8_t> data, const DecodeHint& hint,
                DecodedPicture& out) const override {
        std::unique_lock lock(mutex_);
        ++begun_;
        changed_.notify_all();
        changed_.wait(lock, [&] { return open_; });
        lock.unlock();
        bmp_.decode(data, hint, out);
    }
    void waitUntilBegun(int count) const {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return begun_ >= count; });
    }
    void open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    int begun() const {
        std::lock_guard lock(mutex_);
        return begun_;
    }

  private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    mutable int begun_ = 0;
    bool open_ = false;
    BmpDecoder bmp_;
};

// The show went back while the worker decodes the item it had been asked for:
// the tick decodes the new item itself rather than wait for two decodes; and a
// decode already running for the item asked for is waited for, never repeated.
TEST(DriverDecodeAhead, BackWhileDecodingLetsTheTickDecodeAtOnce) {
    const PrivateRuntimeFolder runtime;
    TempDir dir;
    MemorySettingsStore store;
    Random random(1);
    SaverData data;
    ASSERT_TRUE(loadSaver(writeShow(dir, 0), ReadMode::Full, false, store, random, data).ok);
    auto gated = std::make_shared<GatedDecoder>();
    PictureDecoderRegistry decoders;
    decoders.add("bmp", gated);
    const DecodeHint hint{64, 48, true};
    DecodedPicture picture;
    {
        DecodeAhead ahead(data.package, decoders);
        ahead.request(1, hint);
        gated->waitUntilBegun(1);
        ahead.request(0, hint);  // Back: another item comes next
        EXPECT_FALSE(ahead.take(0, hint, picture));
        // Forward again: the decode still running is the one asked for, and is taken.
        ahead.request(1, hint);
        gated->open();
        EXPECT_TRUE(ahead.take(1, hint, picture));
        EXPECT_EQ(picture.naturalWidth, 20);  // item 1 is 20 x 36
    }
    EXPECT_EQ(gated->begun(), 1);  // item 1 once, item 0 never
}

// The files in the show's temporary folder.
std::vector<std::string> temporaryFiles() {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(TempFolder()))
        files.push_back(entry.path().string());
    return files;
}

// An item read again after its first picture (an animated GIF) keeps its
// extracted file: take hands it over; a decode taken without it, or never
// taken before the end of the show, leaves no file behind.
TEST(DriverDecodeAhead, AKeptFileIsHandedOverOrDeleted) {
    const PrivateRuntimeFolder runtime;
    TempDir dir;
    MemorySettingsStore store;
    Random random(1);
    SaverData data;
    ASSERT_TRUE(loadSaver(writeShow(dir, 0), ReadMode::Full, false, store, random, data).ok);
    PictureDecoderRegistry decoders;
    registerEngineDecoders(decoders);
    const DecodeHint hint{64, 48, true};
    DecodedPicture picture;
    {
        DecodeAhead ahead(data.package, decoders);
        std::string file;
        ahead.request(1, hint, true);
        ASSERT_TRUE(ahead.take(1, hint, picture, &file));
        EXPECT_EQ(picture.naturalWidth, 20);
        EXPECT_EQ(temporaryFiles(), std::vector<std::string>{file});
        unlink(file.c_str());

        ahead.request(3, hint);  // a picture that keeps nothing
        ASSERT_TRUE(ahead.take(3, hint, picture, &file));
        EXPECT_TRUE(file.empty());
        EXPECT_TRUE(temporaryFiles().empty());

        ahead.request(0, hint, true);
        ASSERT_TRUE(ahead.take(0, hint, picture));  // taken without its file
        EXPECT_TRUE(temporaryFiles().empty());
        ahead.request(5, hint, true);  // never taken
    }
    EXPECT_TRUE(temporaryFiles().empty());
}

// The end of the show gives up an extraction in progress rather than wait
// for it and for the decode after it: nothing is decoded and no file stays.
TEST(DriverDecodeAhead, TheEndGivesUpAnExtractionInProgress) {
    const PrivateRuntimeFolder runtime;
    TempDir dir;
    PackageContent content;
    content.texts.SaverName() = "Large";
    PackagedPiece<ItemRecord> large;
    large.record.Ext = ".bmp";
    // 36 MB of pixels that compress to little: the extraction takes a while.
    BmpWriteSpec spec;
    spec.width = spec.height = 3072;
    large.data = payload(writeBmp(spec, std::vector<uint32_t>(3072 * 3072, 0xFF102030)), true);
    content.items.push_back(std::move(large));
    const std::string path = dir.file("large.saver");
    ASSERT_TRUE(writePackageFile(path, content).ok);
    MemorySettingsStore store;
    Random random(1);
    SaverData data;
    ASSERT_TRUE(loadSaver(path, ReadMode::Full, false, store, random, data).ok);
    auto counting = std::make_shared<CountingDecoder>(std::this_thread::get_id());
    PictureDecoderRegistry decoders;
    decoders.add("bmp", counting);
    {
        DecodeAhead ahead(data.package, decoders);
        ahead.request(0, {64, 48, true});
        // The extraction has begun once its partial file is there.
        while (temporaryFiles().empty()) std::this_thread::yield();
    }
    EXPECT_EQ(counting->decodes, 0);
    EXPECT_TRUE(temporaryFiles().empty());
}

std::string orderName(const ::testing::TestParamInfo<int32_t>& info) {
    static const char* const kNames[] = {"Sequential", "Random", "Shuffle"};
    return kNames[info.param];
}

INSTANTIATE_TEST_SUITE_P(Orders, DriverDecodeAhead, ::testing::Values(0, 1, 2), orderName);

}  // namespace
}  // namespace glimmora::test
