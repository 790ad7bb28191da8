// The end of a run: FinishScreenSaver and FormClose against a recording main
// window, with the real driver and a show running under the virtual clock.

#include "exit/shutdown.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/slideshow/show_harness.h"

namespace glimmora::test {
namespace {

struct World : ShutdownHost, MediaStopHooks, PasswordVerifier {
    explicit World(ShutdownFacts facts = defaultFacts(), int32_t pictures = 3)
        : show(itemsOf(pictures), {5, 0}),
          sequencer(std::move(facts), show.driver, show.transition, show.flags, *this, *this,
                    *this) {
        show.flags.show = true;
        show.onFinish = [this](bool exit) { sequencer.FinishScreenSaver(exit); };
        show.onBanner = [this] { sequencer.DisplayExitBanner(); };
        sequencer.setTraceHook([this](std::string_view text) { traces.emplace_back(text); });
    }

    static ShutdownFacts defaultFacts() {
        ShutdownFacts facts;
        facts.ExitLink = "https://example.org/thanks";
        facts.ExitBannerStoredSize = 1234;
        facts.melodyExts = {".mp3", ".ogg"};
        return facts;
    }

    void note(std::string what) { log.push_back(std::move(what)); }
    size_t count(const std::string& what) const {
        return size_t(std::count(log.begin(), log.end(), what));
    }

    // PasswordVerifier: records the state the confirmation runs in.
    bool VerifyPassword() override {
        note(std::string("verify") + (show.flags.suspended ? " suspended" : "") +
             (show.slideTimer.enabled() ? " timer-on" : ""));
        return grant;
    }
    // MediaStopHooks
    void StopGif() override { note("stop gif"); }
    void StopVideo() override {
        note("stop video");
        if (videoThrows) throw std::runtime_error("player gone");
    }
    void StopMusic(bool deleteFile) override {
        note(deleteFile ? "stop music+delete" : "stop music");
    }
    void StopItemSound() override { note("stop item sound"); }
    // ShutdownHost
    void CloseMainWindow() override {
        note("close window");
        sequencer.FormClose();  // the window's close event
    }
    void HideMainWindow() override { note("hide"); }
    void ShowCursor() override { note("cursor"); }
    void DeleteTempFile(const std::string& name) override { note("delete " + name); }
    void ReleaseScreenSaverComponent() override { note("release component"); }
    void OpenAddress(const std::string& address) override { note("open " + address); }
    void WriteSettings() override { note("write settings"); }
    void FreeShowObject(ShowObject object) override { note("free " + std::to_string(int(object))); }
    void ShowExitBanner() override { note("banner"); }
    void UnregisterHotKeys() override { note("unregister hot keys"); }
    void FreeCaptionTable() override { note("free captions"); }
    int32_t CurrentMelodyIndex() const override { return melodyIndex; }

    ShowHarness show;
    ShutdownSequencer sequencer;
    bool grant = true;
    bool videoThrows = false;
    int32_t melodyIndex = 0;
    std::vector<std::string> log;
    std::vector<std::string> traces;
};

TEST(Shutdown, KeyPressDuringATransitionStopsItThenClosesWithOneBanner) {
    World w;
    w.show.driver.StartSlideshow();
    w.show.scheduler.advance(5000 + 50);  // item 1's transition is running
    ASSERT_TRUE(w.show.transition.TransBusy);

    w.sequencer.FinishScreenSaver(true);         // the exit filter's decision for a key
    EXPECT_EQ(w.count("verify suspended"), 0u);  // no confirmation while busy
    EXPECT_EQ(w.count("stop video"), 1u);
    EXPECT_EQ(w.count("close window"), 0u);  // deferred
    EXPECT_TRUE(w.show.transition.TransAbort);
    EXPECT_TRUE(w.show.transition.TransNoFinalCopy);

    w.show.scheduler.advance(w.show.kStepMs);  // the effect stops at its next step
    EXPECT_FALSE(w.show.transition.TransBusy);
    EXPECT_EQ(w.count("verify suspended"), 1u);
    EXPECT_EQ(w.count("close window"), 1u);
    EXPECT_EQ(w.count("open https://example.org/thanks"), 1u);
    EXPECT_EQ(w.count("banner"), 1u);
    EXPECT_TRUE(w.sequencer.closed());
    // The end of the transition asked for the banner once more: still one.
    EXPECT_EQ(w.show.bannerCalls, 1);
    w.show.scheduler.advance(60000);
    EXPECT_EQ(w.count("banner"), 1u);
    EXPECT_EQ(w.show.shown.size(), 2u);  // nothing more was shown
    EXPECT_FALSE(w.sequencer.exitBannerPending());
}

TEST(Shutdown, FullScreenEndInOrderWithTraceTexts) {
    World w;
    w.show.flags.dualMonitor = true;
    w.show.driver.StartSlideshow();
    w.sequencer.FinishScreenSaver(true);
    const std::vector<std::string> expected = {
        "verify suspended",
        "stop gif",
        "stop video",
        "stop music+delete",
        "stop item sound",
        "close window",
        "hide",
        "cursor",
        "delete SSDATA.DAT",
        "release component",
        "delete SSSND.mp3",
        "open https://example.org/thanks",
        "free 0",
        "free 1",
        "free 2",
        "free 3",
        "free 4",
        "free 5",
        "free 6",
        "free 7",
        "banner",
    };
    EXPECT_EQ(w.log, expected);
    EXPECT_EQ(w.traces, (std::vector<std::string>{
                            "FinishScreenSaver", "Form CLose", "Screensaver freed",
                            "Delete snd files", "Extradata exitlink stuff", "Freeing backg",
                            "Freeing gifbackg", "Freeing bgimg", "Freeing logo", "Freeing MemImage",
                            "Displaying exit banner", "FinishScreenSaver done"}));
    EXPECT_FALSE(w.show.slideTimer.enabled());
    EXPECT_TRUE(w.show.transition.TransAbort);
    w.sequencer.FormDestroy();
    EXPECT_EQ(w.traces.back(), "Form Destroy");
    EXPECT_EQ(w.log.back(), "free captions");
}

struct CloseCase {
    const char* what;
    bool show;
    bool preview;
    bool customPlaylist;
    int32_t melodyIndex;
    int32_t bannerSize;
    std::string exitLink;
    std::vector<std::string> expectedPresent;
    std::vector<std::string> expectedAbsent;
};

// FormClose by run mode and package: who opens the link, writes the settings,
// deletes the melody file and shows the banner.
TEST(Shutdown, FormCloseByRunMode) {
    const std::string link = "open https://example.org/thanks";
    const CloseCase cases[] = {
        {"configuration run",
         false,
         false,
         false,
         0,
         1234,
         "https://example.org/thanks",
         {"write settings", "delete SSSND.mp3", "release component"},
         {link, "banner", "free 0"}},
        {"preview run",
         true,
         true,
         false,
         1,
         1234,
         "https://example.org/thanks",
         {"free 0", "release component"},
         {link, "write settings", "banner", "delete SSSND.ogg"}},
        {"presentation closed by Close",
         true,
         false,
         false,
         1,
         1234,
         "https://example.org/thanks",
         {link, "banner", "delete SSSND.ogg"},
         {"write settings", "stop video"}},
        {"custom playlist keeps the user's files",
         true,
         false,
         true,
         0,
         1234,
         "",
         {"banner"},
         {"delete SSSND.mp3", "open "}},
        {"no banner, no link", true, false, false, 0, 0, "", {"hide"}, {"banner", "open "}},
        {"melody index out of range",
         true,
         false,
         false,
         2,
         1,
         "",
         {"banner"},
         {"delete SSSND.mp3", "delete SSSND.ogg"}},
        {"negative melody index",
         true,
         false,
         false,
         -1,
         1,
         "",
         {"banner"},
         {"delete SSSND.mp3", "delete SSSND.ogg"}},
    };
    for (const CloseCase& c : cases) {
        ShutdownFacts facts = World::defaultFacts();
        facts.ExitBannerStoredSize = c.bannerSize;
        facts.ExitLink = c.exitLink;
        facts.customPlaylistInUse = c.customPlaylist;
        World w(facts);
        w.show.flags.show = c.show;
        w.show.flags.preview = c.preview;
        w.melodyIndex = c.melodyIndex;
        w.sequencer.FormClose();
        w.sequencer.FormClose();  // runs once
        SCOPED_TRACE(c.what);
        EXPECT_EQ(w.count("hide"), 1u);
        for (const std::string& e : c.expectedPresent) EXPECT_EQ(w.count(e), 1u) << e;
        for (const std::string& e : c.expectedAbsent) EXPECT_EQ(w.count(e), 0u) << e;
    }
}

TEST(Shutdown, RefusedConfirmationLeavesTheRunGoing) {
    World w;
    w.show.driver.StartSlideshow();
    w.grant = false;
    w.sequencer.FinishScreenSaver(true);
    EXPECT_EQ(w.log, (std::vector<std::string>{"verify suspended"}));
    EXPECT_FALSE(w.show.flags.suspended);
    EXPECT_TRUE(w.show.slideTimer.enabled());
    w.show.scheduler.advance(5000);
    EXPECT_EQ(w.show.shown.size(), 2u);  // the show went on
    // A request without exit does nothing at all.
    w.sequencer.FinishScreenSaver(false);
    EXPECT_EQ(w.log.size(), 1u);
}

// After a deferred end whose confirmation is then refused, the run goes on,
// and no exit banner appears before the run has really ended.
TEST(Shutdown, NoBannerWhileTheRunGoesOn) {
    World w;
    w.show.driver.StartSlideshow();
    w.show.scheduler.advance(5000 + 50);
    ASSERT_TRUE(w.show.transition.TransBusy);
    w.grant = false;
    w.sequencer.FinishScreenSaver(true);
    w.show.scheduler.advance(w.show.kStepMs);
    EXPECT_EQ(w.count("close window"), 0u);
    EXPECT_EQ(w.show.bannerCalls, 1);
    EXPECT_EQ(w.count("banner"), 0u);
    // TransAbort stays set: every tick repeats the request until it is granted.
    w.grant = true;
    w.show.scheduler.advance(5000);
    EXPECT_EQ(w.count("close window"), 1u);
    EXPECT_EQ(w.count("banner"), 1u);
}

TEST(Shutdown, FailingPlayerDoesNotKeepTheRunFromEnding) {
    World w;
    w.videoThrows = true;
    w.sequencer.FinishScreenSaver(true);
    EXPECT_EQ(w.count("stop music+delete"), 1u);
    EXPECT_EQ(w.count("close window"), 1u);
    EXPECT_EQ(w.count("banner"), 1u);
}

TEST(Shutdown, ClosedWhileATransitionPlaysShowsTheBannerAtItsEnd) {
    World w;
    w.show.driver.StartSlideshow();
    w.show.scheduler.advance(5000 + 50);
    ASSERT_TRUE(w.show.transition.TransBusy);
    w.sequencer.FormClose();  // e.g. the presentation's Close action
    EXPECT_EQ(w.count("banner"), 0u);
    EXPECT_TRUE(w.sequencer.exitBannerPending());
    w.show.scheduler.advance(w.show.kStepMs);
    EXPECT_EQ(w.count("banner"), 1u);
    EXPECT_FALSE(w.sequencer.exitBannerPending());
}

TEST(Shutdown, ConfirmationIsSkippedOnceTheComponentIsReleased) {
    World w;
    w.sequencer.FormClose();
    w.log.clear();
    w.grant = false;
    w.sequencer.FinishScreenSaver(true);
    EXPECT_EQ(w.count("verify suspended"), 0u);
    EXPECT_EQ(w.count("stop gif"), 1u);
}

TEST(PasswordVerifier, TheDesktopLockerAlwaysAgrees) {
    DesktopLockerPasswordVerifier verifier;
    EXPECT_TRUE(verifier.VerifyPassword());
}

}  // namespace
}  // namespace glimmora::test
