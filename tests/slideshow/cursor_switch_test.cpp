// The cursor switch touches the system cursor only when the state changes.

#include "slideshow/cursor_switch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/recording_window.h"

namespace glimmora::test {
namespace {

TEST(CursorSwitch, RepeatedRequestsAreHarmless) {
    RecordingWindow window;
    CursorSwitch cursor(window);  // a full-screen run starts hidden
    cursor.set(false);
    cursor.set(true);
    cursor.set(true);
    cursor.set(true);
    cursor.set(false);
    cursor.set(false);
    EXPECT_EQ(window.log, (std::vector<std::string>{"cursor", "-cursor"}));
    EXPECT_FALSE(cursor.visible());
}

}  // namespace
}  // namespace glimmora::test
