// The exit filter's decisions, one table row per situation, and the filter
// object carrying them out in order.

#include "exit/exit_filter.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "exit/exit_conditions.h"

namespace glimmora::test {
namespace {

using K = InputEventKind;

// The fields stand for mouse move, mouse button, keyboard and ESC, in this order.
constexpr ExitSettings kAll{true, true, true, true};
constexpr ExitSettings kEscOnly{false, false, false, true};
constexpr ExitSettings kKeyboardOnly{false, false, true, false};
constexpr ExitSettings kMoveOnly{true, false, false, false};
constexpr ExitSettings kButtonOnly{false, true, false, false};
// The point that the cursor positions in the rows are measured from. Rows about keys and buttons
// mostly leave the cursor here, so no movement plays a part.
constexpr ScreenPoint kReference{400, 300};
// The right and bottom edges do not belong to the strip: 293 - 100 = 193 and 541 - 500 = 41. A
// click at (100, 500) is on it, clicks at x = 293 or y = 541 are beside it.
constexpr Rect kStrip{100, 500, 293, 541};  // 193 x 41

// One situation and the decision expected for it. The table fills the fields by position, so a new
// field in the middle would shift the values of the rows.
struct Row {
    const char* what;
    ExitSettings settings;
    bool presentation;
    bool wallpaperKeyAllowed;
    InputEvent event;
    ScreenPoint cursor;
    // expected
    bool exit;
    // This and the flags after it default to false, so a row has to be written out only up to its
    // last true one.
    bool showCursor = false;
    // Also stands for the expected moveReference, which has no field of its own.
    bool showControlStrip = false;
    bool next = false;
    bool wallpaper = false;
};

// Distances are taken per axis from (400, 300): 405 is 5 away and still jitter, 406 is 6 away and
// a move. The far away row checks overflow, since -2147483647 - 400 does not fit into 32 bits. In
// the long rows the flags after the cursor are exit, showCursor, showControlStrip, next and
// wallpaper, so F2 down allowed expects only the last. ESC counts as an ordinary key when only the
// keyboard setting is on.
const Row kRows[] = {
    // The 5-pixel square: jitter inside never counts, 6 pixels on one axis does.
    {"jitter 5,5", kAll, false, false, {K::MouseMove}, {405, 305}, false},
    {"jitter -5,-5", kAll, false, false, {K::MouseMove}, {395, 295}, false},
    {"move 6 right", kAll, false, false, {K::MouseMove}, {406, 300}, true},
    {"move 6 up", kAll, false, false, {K::MouseMove}, {400, 294}, true},
    {"far away", kAll, false, false, {K::MouseMove}, {-2147483647, 2147483647}, true},
    // With mouse moves off, a real move only shows the cursor.
    {"move, moves off", kEscOnly, false, false, {K::MouseMove}, {420, 300}, false, true},
    {"jitter, moves off", kEscOnly, false, false, {K::MouseMove}, {404, 300}, false, false},
    // ESC only: other keys and clicks do nothing.
    {"esc down", kEscOnly, false, false, {K::KeyDown, kKeyEscape}, kReference, true},
    {"esc up", kEscOnly, false, false, {K::KeyUp, kKeyEscape}, kReference, false},
    {"A down, esc only", kEscOnly, false, false, {K::KeyDown, 65}, kReference, false},
    {"click, esc only", kEscOnly, false, false, {K::LeftButtonDown}, kReference, false},
    // Keyboard: every key down or up, also a release of a key held at the start.
    {"A down", kKeyboardOnly, false, false, {K::KeyDown, 65}, kReference, true},
    {"A up", kKeyboardOnly, false, false, {K::KeyUp, 65}, kReference, true},
    {"alt+x down", kKeyboardOnly, false, false, {K::SysKeyDown, 88}, kReference, true},
    {"alt up", kKeyboardOnly, false, false, {K::SysKeyUp, 18}, kReference, true},
    {"esc, keyboard only", kKeyboardOnly, false, false, {K::KeyDown, kKeyEscape}, kReference, true},
    {"click, keyboard only", kKeyboardOnly, false, false, {K::RightButtonDown}, kReference, false},
    // Buttons and activation changes.
    {"left", kButtonOnly, false, false, {K::LeftButtonDown}, kReference, true},
    {"right", kButtonOnly, false, false, {K::RightButtonDown}, kReference, true},
    {"middle", kButtonOnly, false, false, {K::MiddleButtonDown}, kReference, true},
    {"activate", kButtonOnly, false, false, {K::Activate}, kReference, true},
    {"activate app", kButtonOnly, false, false, {K::ActivateApp}, kReference, true},
    {"frame activate", kButtonOnly, false, false, {K::NcActivate}, kReference, true},
    {"key, buttons only", kButtonOnly, false, false, {K::KeyDown, 65}, kReference, false},
    {"move, buttons only", kButtonOnly, false, false, {K::MouseMove}, {0, 0}, false, true},
    // Wheel, releases and the like never end the run.
    {"wheel etc.", kAll, false, false, {K::Other}, {0, 0}, false},
    {"key, moves only", kMoveOnly, false, false, {K::KeyDown, 65}, kReference, false},
    // F2 with the wallpaper key allowed: down sets the wallpaper, up ends the run.
    {"F2 down allowed",
     kKeyboardOnly,
     false,
     true,
     {K::KeyDown, kKeyF2},
     kReference,
     false,
     false,
     false,
     false,
     true},
    {"F2 up allowed", kKeyboardOnly, false, true, {K::KeyUp, kKeyF2}, kReference, true},
    {"F2 down not allowed", kKeyboardOnly, false, false, {K::KeyDown, kKeyF2}, kReference, true},
    // F2 is no exit message with ESC only: nothing happens at all.
    {"F2 down, esc only", kEscOnly, false, true, {K::KeyDown, kKeyF2}, kReference, false},
    // Presentation: ESC only; moves show strip and cursor; clicks beside the strip advance.
    {"pres esc", kEscOnly, true, false, {K::KeyDown, kKeyEscape}, kReference, true},
    {"pres move", kEscOnly, true, false, {K::MouseMove}, {410, 300}, false, true, true},
    {"pres jitter", kEscOnly, true, false, {K::MouseMove}, {403, 303}, false},
    {"pres click beside",
     kEscOnly,
     true,
     false,
     {K::LeftButtonDown},
     {50, 50},
     false,
     false,
     false,
     true},
    {"pres click on strip", kEscOnly, true, false, {K::LeftButtonDown}, {100, 500}, false},
    {"pres click strip right edge",
     kEscOnly,
     true,
     false,
     {K::LeftButtonDown},
     {293, 520},
     false,
     false,
     false,
     true},
    {"pres click strip bottom edge",
     kEscOnly,
     true,
     false,
     {K::LeftButtonDown},
     {150, 541},
     false,
     false,
     false,
     true},
    {"pres right click", kEscOnly, true, false, {K::RightButtonDown}, {50, 50}, false},
};

TEST(ExitFilter, DecisionTable) {
    for (const Row& row : kRows) {
        // Built afresh for each row, so nothing carries over. Neither suspended nor preview is set
        // here; the next test covers them.
        ExitFilterInput input;
        input.settings = row.settings;
        input.presentation = row.presentation;
        input.wallpaperKeyAllowed = row.wallpaperKeyAllowed;
        input.reference = kReference;
        input.cursor = row.cursor;
        input.strip = kStrip;
        const ExitDecision d = DeactivateScrSaver(row.event, input);
        // Puts the row's name into each failure message of this round.
        SCOPED_TRACE(row.what);
        // Holds for all rows, also those where nothing else happens: an event is passed on to the
        // finish step even if it does not end the run.
        EXPECT_TRUE(d.callFinish);
        EXPECT_EQ(d.exit, row.exit);
        EXPECT_EQ(d.showCursor, row.showCursor);
        EXPECT_EQ(d.showControlStrip, row.showControlStrip);
        // The reference point moves exactly when the strip is shown, so a move outside a
        // presentation leaves it alone.
        EXPECT_EQ(d.moveReference, row.showControlStrip);
        EXPECT_EQ(d.nextAction, row.next);
        EXPECT_EQ(d.setWallpaper, row.wallpaper);
    }
}

TEST(ExitFilter, SuspendedAndPreviewDecideNothing) {
    for (const Row& row : kRows) {
        // Round 0 suspends the run, round 1 makes it a preview; the two are never on together.
        for (int which = 0; which < 2; ++which) {
            ExitFilterInput input;
            input.settings = row.settings;
            input.presentation = row.presentation;
            // Allowed in all rows, so that the F2 rows would set the wallpaper if the suspended or
            // preview state were ignored.
            input.wallpaperKeyAllowed = true;
            input.reference = kReference;
            input.cursor = row.cursor;
            (which == 0 ? input.suspended : input.preview) = true;
            // Compares the whole decision with a default one, where the table test looks at single
            // fields.
            EXPECT_EQ(DeactivateScrSaver(row.event, input), ExitDecision{}) << row.what;
        }
    }
}

// Implements both interfaces with a single log, so the order of calls across the two can be
// checked. That is why the tests hand the same object to the filter twice.
struct RecordingActions : ExitFilterActions, RunEnd {
    // The sign keeps the argument: finish+ ends the run, finish- only passes the event on.
    void FinishScreenSaver(bool exit) override { log.push_back(exit ? "finish+" : "finish-"); }
    void DisplayExitBanner() override { log.push_back("banner"); }
    void SetCurrentImageAsWallpaper() override { log.push_back("wallpaper"); }
    void showControlStrip() override { log.push_back("strip"); }
    void ActNextExecute() override { log.push_back("next"); }
    void showCursor() override { log.push_back("cursor"); }
    std::vector<std::string> log;
};

// In a presentation the reference point follows the cursor, so the strip is
// shown again only after the mouse moved on by more than 5 pixels.
TEST(ExitFilter, PresentationReferenceFollowsTheCursor) {
    RunFlags flags;
    flags.presentation = true;
    RecordingActions actions;
    // For a presentation kAll is reduced to ESC only, which is why the click below advances
    // instead of ending the run.
    ExitFilter filter(effectiveExitSettings(kAll, true), flags, false, actions, actions);
    // The reference point and the strip must be known before the first event, since moves and
    // clicks are judged against them.
    filter.takeReferencePoint({400, 300});
    filter.setStripRect(kStrip);

    // 10 pixels from the start, so the strip and the cursor are shown, and the reference point
    // moves to (410, 300).
    filter.filter({K::MouseMove}, {410, 300});
    EXPECT_EQ(filter.referencePoint(), (ScreenPoint{410, 300}));
    filter.filter({K::MouseMove}, {414, 300});  // 4 from the new reference
    // Beside the strip, so it logs next and then finish-. The finish call comes last for each
    // event.
    filter.filter({K::LeftButtonDown}, {10, 10});
    filter.filter({K::KeyDown, kKeyEscape}, {10, 10});
    // By event: strip, cursor and finish- for the move, finish- for the jitter, next and finish-
    // for the click, finish+ for ESC.
    EXPECT_EQ(actions.log, (std::vector<std::string>{"strip", "cursor", "finish-", "finish-",
                                                     "next", "finish-", "finish+"}));
}

// In a full-screen run the reference point stays where the run started.
TEST(ExitFilter, FullScreenReferenceStays) {
    RunFlags flags;
    RecordingActions actions;
    ExitFilter filter(kEscOnly, flags, true, actions, actions);
    filter.takeReferencePoint({400, 300});
    filter.filter({K::MouseMove}, {410, 300});
    // 4 pixels from the start but 6 from the previous position. Had the reference point followed
    // the cursor, this would count as a move and log cursor a second time.
    filter.filter({K::MouseMove}, {404, 300});
    EXPECT_EQ(filter.referencePoint(), (ScreenPoint{400, 300}));
    // Changed after the filter was built and still takes effect: the filter reads the caller's
    // flags at each event, so they must outlive it.
    flags.suspended = true;
    filter.filter({K::KeyDown, kKeyEscape}, {404, 300});
    // Two events, two finish calls. The ESC pressed while suspended leaves no entry at all, not
    // even finish-.
    EXPECT_EQ(actions.log, (std::vector<std::string>{"cursor", "finish-", "finish-"}));
}

TEST(ExitConditions, PresentationUsesEscOnlyAndARunWithNoneStillEndsOnEsc) {
    const ExitSettings kNone{false, false, false, false};
    // A presentation replaces the user's choice, here mouse moves only, by ESC only. A full-screen
    // run keeps the choice unless it is empty, as the run could not be ended otherwise.
    EXPECT_EQ(effectiveExitSettings(kMoveOnly, true), kEscOnly);
    EXPECT_EQ(effectiveExitSettings(kMoveOnly, false), kMoveOnly);
    EXPECT_EQ(effectiveExitSettings(kNone, false), kEscOnly);
    EXPECT_EQ(effectiveExitSettings(kNone, true), kEscOnly);
    // And the filter built from them ends the run on ESC, on nothing else.
    RunFlags flags;
    flags.show = true;
    RecordingActions actions;
    ExitFilter filter(effectiveExitSettings(kNone, false), flags, false, actions, actions);
    filter.takeReferencePoint({400, 300});
    // Far beyond 5 pixels, but with moves off it may only show the cursor.
    filter.filter({K::MouseMove}, {500, 300});
    filter.filter({K::LeftButtonDown}, {500, 300});
    filter.filter({K::KeyDown, 65}, {500, 300});
    // Counts only the calls that end the run, because the other events also leave entries such as
    // cursor and finish-.
    const auto ends = [&] { return std::count(actions.log.begin(), actions.log.end(), "finish+"); };
    EXPECT_EQ(ends(), 0);
    filter.filter({K::KeyDown, kKeyEscape}, {500, 300});
    EXPECT_EQ(ends(), 1);
}

TEST(ExitConditions, TheLastCheckedBoxStaysChecked) {
    const ExitCondition all[] = {ExitCondition::MouseMove, ExitCondition::MouseButton,
                                 ExitCondition::Keyboard, ExitCondition::Escape};
    for (ExitCondition clicked : all) {
        // The settings are passed as they are after the click, with nothing left on, and the box
        // just clicked must come back. The four checks below also make sure that no other box is
        // switched on with it.
        const ExitSettings back = keepOneExitCondition({false, false, false, false}, clicked);
        EXPECT_EQ(back.ExitMouseMove, clicked == ExitCondition::MouseMove);
        EXPECT_EQ(back.ExitMouseButton, clicked == ExitCondition::MouseButton);
        EXPECT_EQ(back.ExitKeyboard, clicked == ExitCondition::Keyboard);
        EXPECT_EQ(back.ExitESC, clicked == ExitCondition::Escape);
    }
    // Unchecking a box while another stays on is allowed.
    EXPECT_EQ(keepOneExitCondition(kKeyboardOnly, ExitCondition::Escape), kKeyboardOnly);
}

}  // namespace
}  // namespace glimmora::test
