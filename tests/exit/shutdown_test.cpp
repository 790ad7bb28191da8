// The end of a run: FinishScreenSaver and FormClose against a recording main
// window, with the real driver and a show running under the virtual clock.

#include "exit/shutdown.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/slideshow/show_harness.h"
#include "tests/support/recording_window.h"

namespace glimmora::test {
namespace {

// Ends runs against a window that logs each call as text, so a test can check which steps ran, how
// often and in what order. World acts as both window and password verifier for the sequencer, and
// lends it the driver, transition and flags of a show under the virtual clock. A granted
// FinishScreenSaver closes the window, and the close event leads back through onClose into
// FormClose. While a transition plays, part of the end is put off, and the show's own callbacks
// bring control back to the sequencer later. Flags, grant and melodyIndex have to be set before
// the call that reads them.
struct World : RecordingWindow, PasswordVerifier {
    explicit World(ShutdownFacts facts = defaultFacts(), int32_t pictures = 3)
        : show(itemsOf(pictures), {5, 0}),
          cursorSwitch(*this),
          sequencer(std::move(facts), show.driver, show.transition, show.flags, *this, *this,
                    cursorSwitch) {
        // The default World is a full-screen run. With show false, FormClose takes the
        // configuration path instead: it writes the settings and neither opens the link nor shows
        // the banner.
        show.flags.show = true;
        // A deferred end depends on this hook: the driver repeats the request through it once the
        // transition has stopped, and only then does the window close.
        show.onFinish = [this](bool exit) { sequencer.FinishScreenSaver(exit); };
        show.onBanner = [this] { sequencer.DisplayExitBanner(); };
        // The close event re-enters the sequencer while FinishScreenSaver is still running, so
        // FormClose's trace texts land between "FinishScreenSaver" and "FinishScreenSaver done".
        onClose = [this] { sequencer.FormClose(); };  // the window's close event
        melodyIndex = 0;
        // The view is copied into a string of its own, so a trace stays readable after the call
        // that passed it.
        sequencer.setTraceHook([this](std::string_view text) { traces.emplace_back(text); });
    }

    static ShutdownFacts defaultFacts() {
        ShutdownFacts facts;
        facts.ExitLink = "https://example.org/thanks";
        // Any size above zero brings the banner; the table below also uses 1, and 0 for a package
        // without one.
        facts.ExitBannerStoredSize = 1234;
        // melodyIndex picks from this list: 0 gives SSSND.mp3, 1 gives SSSND.ogg, while 2 and -1
        // lie outside it and delete no melody file.
        facts.melodyExts = {".mp3", ".ogg"};
        return facts;
    }

    // PasswordVerifier: records the state the confirmation runs in.
    bool verifyPassword() override {
        // The text carries the state at the moment of asking. A slide timer left running would
        // turn the entry into "verify suspended timer-on" and fail the exact log comparisons.
        note(std::string("verify") + (show.flags.suspended ? " suspended" : "") +
             (show.slideTimer.enabled() ? " timer-on" : ""));
        return grant;
    }

    // Declared ahead of the sequencer, which is built from its driver, transition and flags;
    // members are initialised in this order and destroyed in reverse.
    ShowHarness show;
    CursorSwitch cursorSwitch;
    ShutdownSequencer sequencer;
    // Read afresh at each confirmation, so a test can refuse first and agree later in the same
    // run.
    bool grant = true;
    std::vector<std::string> traces;
};

TEST(Shutdown, KeyPressDuringATransitionStopsItThenClosesWithOneBanner) {
    World w;
    w.show.driver.startSlideshow();
    // The first 5000 ms use up the slide interval and start item 1; the other 50 ms land inside
    // its transition.
    w.show.scheduler.advance(5000 + 50);  // item 1's transition is running
    ASSERT_TRUE(w.show.transition.TransBusy);

    w.sequencer.FinishScreenSaver(true);         // the exit filter's decision for a key
    EXPECT_EQ(w.count("verify suspended"), 0u);  // no confirmation while busy
    EXPECT_EQ(w.count("stop media+delete melody"), 1u);
    EXPECT_EQ(w.count("close"), 0u);  // deferred
    // The request reaches the running effect through these flags; the effect itself ends only when
    // the clock moves on.
    EXPECT_TRUE(w.show.transition.TransAbort);
    EXPECT_TRUE(w.show.transition.TransNoFinalCopy);

    w.show.scheduler.advance(w.show.kStepMs);  // the effect stops at its next step
    EXPECT_FALSE(w.show.transition.TransBusy);
    EXPECT_EQ(w.count("verify suspended"), 1u);
    EXPECT_EQ(w.count("close"), 1u);
    EXPECT_EQ(w.count("open https://example.org/thanks"), 1u);
    EXPECT_EQ(w.count("banner"), 1u);
    EXPECT_TRUE(w.sequencer.closed());
    // The end of the transition asked for the banner once more: still one.
    EXPECT_EQ(w.show.bannerCalls, 1);
    // Twelve slide intervals pass. A timer still alive would show more pictures or ask for the end
    // again.
    w.show.scheduler.advance(60000);
    EXPECT_EQ(w.count("banner"), 1u);
    EXPECT_EQ(w.show.shown.size(), 2u);  // nothing more was shown
    EXPECT_FALSE(w.sequencer.exitBannerPending());
}

TEST(Shutdown, FullScreenEndInOrderWithTraceTexts) {
    World w;
    w.show.driver.startSlideshow();
    // No transition is playing right after the start, so the whole end completes inside this call
    // without moving the clock.
    w.sequencer.FinishScreenSaver(true);
    const std::vector<std::string> expected = {
        "verify suspended",
        "stop media+delete melody",
        "close",
        "hide",
        "cursor",
        "delete SSDATA.DAT",
        "delete SSSND.mp3",
        "open https://example.org/thanks",
        "banner",
    };
    // The exact order matters: confirmation precedes the media stop, so a refusal leaves the sound
    // alone, and the banner comes last, after the window is hidden.
    EXPECT_EQ(w.log, expected);
    EXPECT_EQ(w.traces,
              (std::vector<std::string>{"FinishScreenSaver", "Form CLose", "Delete snd files",
                                        "Extradata exitlink stuff", "Displaying exit banner",
                                        "FinishScreenSaver done"}));
    EXPECT_FALSE(w.show.slideTimer.enabled());
    EXPECT_TRUE(w.show.transition.TransAbort);
}

// One way of closing and its outcome: entries in expectedPresent have to be logged exactly once,
// those in expectedAbsent not at all.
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
    // The preview row uses index 1, so the file to look for is SSSND.ogg, and it has to stay. The
    // Close row has the same index without preview, and there the file is deleted.
    const CloseCase cases[] = {
        {"configuration run",
         false,
         false,
         false,
         0,
         1234,
         "https://example.org/thanks",
         {"write settings", "delete SSSND.mp3", "delete SSDATA.DAT"},
         {link, "banner"}},
        {"preview run",
         true,
         true,
         false,
         1,
         1234,
         "https://example.org/thanks",
         {"delete SSDATA.DAT"},
         {link, "write settings", "banner", "delete SSSND.ogg"}},
        {"presentation closed by Close",
         true,
         false,
         false,
         1,
         1234,
         "https://example.org/thanks",
         {link, "banner", "delete SSSND.ogg"},
         {"write settings", "stop media+delete melody"}},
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
        // FormClose acts once per sequencer, so each row needs a World of its own.
        World w(facts);
        // Replaces the show flag set by the constructor, hence after construction and before
        // FormClose.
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
    w.show.driver.startSlideshow();
    w.grant = false;
    w.sequencer.FinishScreenSaver(true);
    // The confirmation is the only entry, so the media were not stopped before the answer was
    // known.
    EXPECT_EQ(w.log, (std::vector<std::string>{"verify suspended"}));
    EXPECT_FALSE(w.show.flags.suspended);
    EXPECT_TRUE(w.show.slideTimer.enabled());
    // The refusal restarted the slide timer, so one interval brings the second picture.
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
    w.show.driver.startSlideshow();
    w.show.scheduler.advance(5000 + 50);
    ASSERT_TRUE(w.show.transition.TransBusy);
    w.grant = false;
    w.sequencer.FinishScreenSaver(true);
    w.show.scheduler.advance(w.show.kStepMs);
    EXPECT_EQ(w.count("close"), 0u);
    // The transition's end did ask for the banner, but the sequencer held it back because the
    // window had not closed.
    EXPECT_EQ(w.show.bannerCalls, 1);
    EXPECT_EQ(w.count("banner"), 0u);
    // TransAbort stays set: every tick repeats the request until it is granted.
    w.grant = true;
    // One slide interval gives one tick, whose repeated request is now granted.
    w.show.scheduler.advance(5000);
    EXPECT_EQ(w.count("close"), 1u);
    EXPECT_EQ(w.count("banner"), 1u);
}

TEST(Shutdown, FailingPlayerDoesNotKeepTheRunFromEnding) {
    World w;
    // The stop is logged and then throws; reaching the close and the banner shows that the
    // exception does not escape the sequence.
    w.stopMediaThrows = true;
    w.sequencer.FinishScreenSaver(true);
    EXPECT_EQ(w.count("stop media+delete melody"), 1u);
    EXPECT_EQ(w.count("close"), 1u);
    EXPECT_EQ(w.count("banner"), 1u);
}

TEST(Shutdown, ClosedWhileATransitionPlaysShowsTheBannerAtItsEnd) {
    World w;
    w.show.driver.startSlideshow();
    w.show.scheduler.advance(5000 + 50);
    ASSERT_TRUE(w.show.transition.TransBusy);
    // Closing directly skips the confirmation. The banner stays pending because the transition is
    // still playing, and follows when it ends.
    w.sequencer.FormClose();  // e.g. the presentation's Close action
    EXPECT_EQ(w.count("banner"), 0u);
    EXPECT_TRUE(w.sequencer.exitBannerPending());
    w.show.scheduler.advance(w.show.kStepMs);
    EXPECT_EQ(w.count("banner"), 1u);
    EXPECT_FALSE(w.sequencer.exitBannerPending());
}

TEST(Shutdown, ConfirmationIsSkippedOnceTheWindowHasClosed) {
    World w;
    w.sequencer.FormClose();
    w.log.clear();
    // A refusal would end the request before the media stop, so the single stop counted below
    // shows that the question was not asked.
    w.grant = false;
    w.sequencer.FinishScreenSaver(true);
    EXPECT_EQ(w.count("verify suspended"), 0u);
    EXPECT_EQ(w.count("stop media+delete melody"), 1u);
}

TEST(PasswordVerifier, TheDesktopLockerAlwaysAgrees) {
    DesktopLockerPasswordVerifier verifier;
    EXPECT_TRUE(verifier.verifyPassword());
}

}  // namespace
}  // namespace glimmora::test
