// A presentation run wired by SaverSession, as the main window wires it: input
// events go through the exit filter, which drives the control strip, the Next
// action and the end of the run; the driver runs the show under the virtual
// clock and the window is a recorder.

#include "run/saver_session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/slideshow/show_harness.h"
#include "tests/support/recording_window.h"

namespace glimmora::test {
namespace {

// A show whose run flags say: a presentation.
struct PresentationShow : ShowHarness {
    PresentationShow() : ShowHarness(itemsOf(4), {5, kOrderSequential}) {
        flags.show = true;
        flags.presentation = true;
    }
};

struct Session {
    Session()
        : hideTimer(show.scheduler.createTimer()),
          session(config(), SessionShow{show.driver, show.transition, show.flags, show.clock},
                  window, verifier, &hideTimer, {0, 0, 1920, 1080}) {
        window.onClose = [this] { session.shutdown().FormClose(); };
        hideTimer.setTickHandler([this] { session.controls()->PresPanelHideTimerTimer(); });
        session.start();
        show.driver.startSlideshow();
        session.exitFilter().takeReferencePoint(window.cursor);  // the window was shown
    }
    static SessionConfig config() {
        SessionConfig c;
        c.facts.ExitLink = "https://example.org";
        c.facts.ExitBannerStoredSize = 10;
        c.exit = effectiveExitSettings({true, true, true, false}, true);
        return c;
    }
    void input(InputEventKind kind, int32_t key = 0) {
        session.exitFilter().filter({kind, key}, window.cursor);
    }
    void moveTo(int32_t x, int32_t y) {
        window.cursor = {x, y};
        input(InputEventKind::MouseMove);
    }
    // The window's notes without the strip's.
    std::vector<std::string> log() const {
        std::vector<std::string> notes;
        for (const std::string& note : window.log)
            if (note != "strip" && note != "-strip") notes.push_back(note);
        return notes;
    }

    PresentationShow show;
    VirtualTimer& hideTimer;
    RecordingWindow window;
    DesktopLockerPasswordVerifier verifier;
    SaverSession session;
};

TEST(PresentationSession, MoveClickKeysAndEscape) {
    Session s;
    // Jitter does nothing; a real move shows strip and cursor for 5 seconds.
    s.moveTo(963, 544);
    EXPECT_FALSE(s.window.stripVisible);
    s.moveTo(980, 540);
    EXPECT_TRUE(s.window.stripVisible);
    EXPECT_TRUE(s.session.cursor().visible());
    s.show.scheduler.advance(5000);  // item 1 comes by the slide timer meanwhile
    EXPECT_FALSE(s.window.stripVisible);
    EXPECT_FALSE(s.session.cursor().visible());

    // A click beside the strip skips item 1's transition and shows the next
    // item at once; keys other than
    // ESC, right clicks and activation changes do nothing.
    s.input(InputEventKind::LeftButtonDown);
    s.show.scheduler.advance(1);
    EXPECT_EQ(s.show.shownIndices(), (std::vector<int32_t>{0, 1, 2}));
    s.input(InputEventKind::KeyDown, 65);
    s.input(InputEventKind::KeyUp, 65);
    s.input(InputEventKind::RightButtonDown);
    s.input(InputEventKind::ActivateApp);
    // A click on the strip is the strip's own.
    s.moveTo(900, 1030);
    s.input(InputEventKind::LeftButtonDown);
    EXPECT_EQ(s.log(), (std::vector<std::string>{"cursor", "-cursor", "cursor"}));

    // ESC during the transition: the end waits for it, then closes once.
    ASSERT_TRUE(s.show.transition.TransBusy);
    s.input(InputEventKind::KeyDown, kKeyEscape);
    EXPECT_EQ(s.log().back(), "stop media+delete melody");
    s.show.scheduler.advance(1000);
    EXPECT_EQ(s.log(), (std::vector<std::string>{
                           "cursor", "-cursor", "cursor", "stop media+delete melody",
                           "stop media+delete melody", "close", "hide", "delete SSDATA.DAT",
                           "open https://example.org", "banner"}));
    EXPECT_EQ(s.show.shownIndices(), (std::vector<int32_t>{0, 1, 2}));
}

}  // namespace
}  // namespace glimmora::test
