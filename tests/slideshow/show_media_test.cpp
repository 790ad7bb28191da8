// The running show with its three media players (fakes): music from the
// start, an item's sound with its picture, a video item holding the slide
// timer until its clip ends, and nothing of ours left on disk at the end.

#include <gtest/gtest.h>

#include <filesystem>

#include "core/virtual_timer.h"
#include "package/temp_folder.h"
#include "settings/memory_settings_store.h"
#include "slideshow/show.h"
#include "tests/package/package_fixture.h"
#include "tests/picture/bmp_writer.h"
#include "tests/support/fake_media_player.h"
#include "tests/support/no_text_renderer.h"
#include "trans/headless_surface.h"

namespace glimmora::test {
namespace {

constexpr Pixel kPictureColour = argb(255, 200, 40, 10);

std::vector<uint8_t> solidBmp() {
    BmpWriteSpec spec;
    spec.width = 8;
    spec.height = 6;
    return writeBmp(spec, std::vector<uint32_t>(48, kPictureColour));
}

// Items: ".bmp" pictures and ".avi" clips (any bytes: the fake player opens them).
class MediaShow {
  public:
    explicit MediaShow(const std::vector<std::string>& items, int melodies = 2)
        : slideTimer(scheduler.createTimer()), screen(320, 240) {
        setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
        PackageContent c;
        c.texts.SaverName() = "Media";
        c.header.Seconds = 2;
        c.header.Loop = 1;
        for (const std::string& ext : items) {
            PackagedPiece<ItemRecord> item;
            item.record.Ext = ext;
            item.record.SoundIndex = ext == ".bmp" ? 0 : -1;
            item.data = ext == ".bmp" ? payload(solidBmp(), true) : payload(pattern(500, 9), true);
            c.items.push_back(item);
        }
        PackagedPiece<SoundRecord> sound;
        sound.record.SoundExt = ".wav";
        sound.data = payload(pattern(100, 1), true);
        c.sounds.push_back(sound);
        for (int i = 0; i < melodies; ++i) {
            PackagedPiece<MelodyRecord> melody;
            melody.record.Ext = ".mid";
            melody.data = payload(pattern(100, uint8_t(i)), false);
            c.melodies.push_back(melody);
        }
        EXPECT_TRUE(writePackageFile(dir.file("saver"), c).ok);
        EXPECT_TRUE(loadSaver(dir.file("saver"), ReadMode::Full, false, store, random, data).ok);
        registerEngineDecoders(decoders);
        screen.fill(kOpaqueBlack);
        show = std::make_unique<Show>(data, flags,
                                      ShowServices{surface, ui, clock, random, pool, slideTimer,
                                                   decoders, text, nullptr, &media},
                                      320, 240);
        slideTimer.setTickHandler([this] { show->driver().TimerTimer(); });
        // These tests list the temporary folder while the show runs: no item
        // is being extracted ahead on another thread then.
        show->setDecodeAhead(false);
        EXPECT_TRUE(show->prepare());
    }
    ~MediaShow() {
        show.reset();
        unsetenv("XDG_RUNTIME_DIR");
    }

    std::vector<std::string> tempFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(TempFolder()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir dir;
    MemorySettingsStore store;
    Random random{5};
    SaverData data;
    RunFlags flags;
    VirtualClock clock;
    VirtualTimerScheduler scheduler{clock};
    VirtualTimer& slideTimer;
    BitmapPool pool;
    Bitmap32 screen;
    HeadlessSurface surface{screen};
    InlineDispatcher ui;
    PictureDecoderRegistry decoders;
    NoTextRenderer text;  // items carry no captions
    FakeMediaPlayer music, enterSound, video;
    ShowMedia media{music, enterSound, video};
    std::unique_ptr<Show> show;
};

TEST(ShowMedia, MusicAndItemSoundPlayFromTheStart) {
    MediaShow s({".bmp", ".bmp"});
    s.show->start();
    ASSERT_EQ(s.music.played.size(), 1u);
    EXPECT_TRUE(s.music.notifying);
    ASSERT_EQ(s.enterSound.played.size(), 1u);
    EXPECT_EQ(s.tempFiles(), (std::vector<std::string>{"SSSND.mid", "SSSnd.wav"}));
    s.music.finish();
    EXPECT_EQ(s.music.played.size(), 2u);
    s.show->stopMedia();
    EXPECT_TRUE(s.tempFiles().empty());
}

TEST(ShowMedia, MuteSilencesMusicAndItemSounds) {
    MediaShow muted({".bmp", ".bmp"});
    // Mute is read when the show is made: build the show again after setting it.
    muted.show.reset();
    muted.data.settings.Mute = true;
    muted.show = std::make_unique<Show>(
        muted.data, muted.flags,
        ShowServices{muted.surface, muted.ui, muted.clock, muted.random, muted.pool,
                     muted.slideTimer, muted.decoders, muted.text, nullptr, &muted.media},
        320, 240);
    muted.show->setDecodeAhead(false);
    ASSERT_TRUE(muted.show->prepare());
    muted.show->start();
    EXPECT_TRUE(muted.music.played.empty());
    EXPECT_TRUE(muted.enterSound.played.empty());
}

TEST(ShowMedia, VideoHoldsTheTimerUntilTheClipEnds) {
    MediaShow s({".bmp", ".avi", ".bmp"});
    s.video.videoSize = {100, 50};
    s.show->start();
    s.scheduler.advance(2000);  // item 1: the clip
    ASSERT_EQ(s.video.played.size(), 1u);
    EXPECT_TRUE(s.show->videoPlaying());
    EXPECT_FALSE(s.slideTimer.enabled());
    EXPECT_EQ(s.show->currentPictureIndex(), -1);
    // Mode 0 on 320 x 240: FitRect(320, 240, 101, 51), one pixel larger.
    EXPECT_EQ(s.video.displayRect, rectOfSize(0, 39, 321, 163));
    s.scheduler.advance(60000);
    EXPECT_EQ(s.show->driver().CurrentIndex(), 2);  // nothing moved meanwhile
    s.video.finish();
    EXPECT_FALSE(s.show->videoPlaying());
    EXPECT_FALSE(s.video.isOpen);
    EXPECT_EQ(s.tempFiles(), (std::vector<std::string>{"SSSND.mid", "SSSnd.wav"}));
    EXPECT_EQ(s.slideTimer.interval(), 1u);
    s.scheduler.advance(1);
    EXPECT_EQ(s.show->lastItemIndex(), 2);
}

TEST(ShowMedia, AClipThatCannotBeOpenedOrPlayedIsSkipped) {
    MediaShow s({".bmp", ".avi", ".bmp"});
    s.video.unopenable = {tempFilePath(kItemFilePrefix, ".avi")};
    s.show->start();
    s.scheduler.advance(2000);
    EXPECT_FALSE(s.show->videoPlaying());
    EXPECT_TRUE(s.slideTimer.enabled());
    s.scheduler.advance(2000);
    EXPECT_EQ(s.show->lastItemIndex(), 2);

    MediaShow f({".bmp", ".avi", ".bmp"});
    f.show->start();
    f.scheduler.advance(2000);
    ASSERT_TRUE(f.show->videoPlaying());
    f.video.finish(PlayResult::Failed);
    EXPECT_FALSE(f.show->videoPlaying());
    EXPECT_TRUE(f.slideTimer.enabled());
    f.scheduler.advance(2000);  // the usual interval, as after a bad picture
    EXPECT_EQ(f.show->lastItemIndex(), 2);
}

// A clip's end is known to the player, but not yet reported, when Next starts
// the clip after it: the late report must leave the new clip playing.
TEST(ShowMedia, ALateEndOfOneClipDoesNotEndTheNext) {
    MediaShow s({".bmp", ".avi", ".avi", ".bmp"});
    s.show->start();
    s.scheduler.advance(2000);
    ASSERT_EQ(s.show->videoPlaying() ? s.show->lastItemIndex() : -1, 1);
    s.video.finishLate();
    s.show->driver().startTimerAtOnce();  // Next, in the same moment
    s.scheduler.advance(1);
    ASSERT_EQ(s.video.played.size(), 2u);
    s.video.deliverPending();  // the first clip's end arrives
    EXPECT_TRUE(s.show->videoPlaying());
    EXPECT_TRUE(s.video.playing);
    EXPECT_EQ(s.show->lastItemIndex(), 2);
    s.video.finish();  // the second clip's own end still ends it
    EXPECT_FALSE(s.show->videoPlaying());
}

TEST(ShowMedia, ASingleClipLoopsForEver) {
    MediaShow s({".avi"});
    s.show->start();
    for (int i = 0; i < 3; ++i) s.video.finish();
    EXPECT_EQ(s.video.played.size(), 4u);
    EXPECT_TRUE(s.show->videoPlaying());
    EXPECT_FALSE(s.slideTimer.enabled());
}

TEST(ShowMedia, StopMediaWhileAClipPlaysLeavesNoFile) {
    MediaShow s({".avi", ".bmp"});
    s.show->start();
    ASSERT_TRUE(s.show->videoPlaying());
    bool reported = false;
    s.video.setEndOfPlayHandler([&](PlayResult) { reported = true; });
    s.show->stopMedia();
    s.video.deliverPending();
    EXPECT_FALSE(reported);
    EXPECT_FALSE(s.video.isOpen);
    EXPECT_FALSE(s.music.isOpen);
    EXPECT_EQ(s.tempFiles(), std::vector<std::string>{});
}

}  // namespace
}  // namespace glimmora::test
