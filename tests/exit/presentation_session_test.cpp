// A presentation run wired the way the main window wires it: input events go
// through the exit filter, which drives the control strip, the Next action and
// the end of the run; the driver runs the show under the virtual clock.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exit/cursor_switch.h"
#include "exit/exit_filter.h"
#include "exit/shutdown.h"
#include "slideshow/presentation_controls.h"
#include "tests/slideshow/show_harness.h"

namespace glimmora::test {
namespace {

struct Session : ExitFilterActions,
                 PresentationView,
                 CursorVisibility,
                 ShutdownHost,
                 MediaStopHooks {
    Session()
        : show(itemsOf(4), {5, kOrderSequential}),
          hideTimer(show.scheduler.createTimer()),
          cursorSwitch(*this),
          controls(show.driver, show.transition, show.flags, hideTimer, show.clock, *this,
                   controlStripRect(1920, 1080)),
          filter(effectiveExitSettings({true, true, true, false}, true), show.flags, false, *this),
          sequencer(facts(), show.driver, show.transition, show.flags, verifier, *this, *this) {
        show.flags.show = true;
        show.flags.presentation = true;
        show.onFinish = [this](bool exit) { sequencer.FinishScreenSaver(exit); };
        show.onBanner = [this] { sequencer.DisplayExitBanner(); };
        hideTimer.setTickHandler([this] { controls.PresPanelHideTimerTimer(); });
        filter.setStripRect(controls.strip());
        controls.start();
        show.driver.StartSlideshow();
        filter.takeReferencePoint(cursor);  // the window was shown
    }
    static ShutdownFacts facts() {
        ShutdownFacts f;
        f.ExitLink = "https://example.org";
        f.ExitBannerStoredSize = 10;
        return f;
    }
    void input(InputEventKind kind, int32_t key = 0) { filter.filter({kind, key}, cursor); }
    void moveTo(int32_t x, int32_t y) {
        cursor = {x, y};
        input(InputEventKind::MouseMove);
    }

    // ExitFilterActions
    void FinishScreenSaver(bool exit) override { sequencer.FinishScreenSaver(exit); }
    void SetCurrentImageAsWallpaper() override { log.push_back("wallpaper"); }
    void ShowControlStrip() override { controls.ShowStrip(); }
    void ActNextExecute() override { controls.ActNextExecute(); }
    void ShowCursor() override { cursorSwitch.set(true); }
    // PresentationView
    void setStripVisible(bool visible) override { stripVisible = visible; }
    void setActionEnabled(PresentationAction, bool) override {}
    void setCursorVisible(bool visible) override { cursorSwitch.set(visible); }
    ScreenPoint cursorPosition() const override { return cursor; }
    void hideMainWindow() override { log.push_back("hide"); }
    void closeMainWindow() override { CloseMainWindow(); }
    void startSelfAgain() override {}
    // CursorVisibility
    void setSystemCursorVisible(bool visible) override {
        log.push_back(visible ? "cursor shown" : "cursor hidden");
    }
    // ShutdownHost
    void CloseMainWindow() override {
        log.push_back("close");
        sequencer.FormClose();
    }
    void HideMainWindow() override { log.push_back("hide"); }
    void DeleteTempFile(const std::string&) override {}
    void ReleaseScreenSaverComponent() override {}
    void OpenAddress(const std::string& address) override { log.push_back("open " + address); }
    void WriteSettings() override { log.push_back("write settings"); }
    void FreeShowObject(ShowObject) override {}
    void ShowExitBanner() override { log.push_back("banner"); }
    void UnregisterHotKeys() override {}
    void FreeCaptionTable() override {}
    int32_t CurrentMelodyIndex() const override { return 0; }
    // MediaStopHooks
    void StopGif() override {}
    void StopVideo() override { log.push_back("stop media"); }
    void StopMusic(bool) override {}
    void StopItemSound() override {}

    ShowHarness show;
    VirtualTimer& hideTimer;
    CursorSwitch cursorSwitch;
    PresentationControls controls;
    ExitFilter filter;
    DesktopLockerPasswordVerifier verifier;
    ShutdownSequencer sequencer;
    ScreenPoint cursor{960, 540};
    bool stripVisible = false;
    std::vector<std::string> log;
};

TEST(PresentationSession, MoveClickKeysAndEscape) {
    Session s;
    // Jitter does nothing; a real move shows strip and cursor for 5 seconds.
    s.moveTo(963, 544);
    EXPECT_FALSE(s.stripVisible);
    s.moveTo(980, 540);
    EXPECT_TRUE(s.stripVisible);
    EXPECT_TRUE(s.cursorSwitch.visible());
    s.show.scheduler.advance(5000);  // item 1 comes by the slide timer meanwhile
    EXPECT_FALSE(s.stripVisible);
    EXPECT_FALSE(s.cursorSwitch.visible());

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
    EXPECT_EQ(s.log, (std::vector<std::string>{"cursor shown", "cursor hidden", "cursor shown"}));

    // ESC during the transition: the end waits for it, then closes once.
    ASSERT_TRUE(s.show.transition.TransBusy);
    s.input(InputEventKind::KeyDown, kKeyEscape);
    EXPECT_EQ(s.log.back(), "stop media");
    s.show.scheduler.advance(1000);
    EXPECT_EQ(s.log, (std::vector<std::string>{"cursor shown", "cursor hidden", "cursor shown",
                                               "stop media", "stop media", "close", "hide",
                                               "open https://example.org", "banner"}));
    EXPECT_EQ(s.show.shownIndices(), (std::vector<int32_t>{0, 1, 2}));
}

}  // namespace
}  // namespace glimmora::test
