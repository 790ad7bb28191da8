// The cursor switch touches the system cursor only when the state changes.

#include "exit/cursor_switch.h"

#include <gtest/gtest.h>

#include <vector>

namespace glimmora {
namespace {

struct SystemCursor : CursorVisibility {
    void setSystemCursorVisible(bool visible) override { calls.push_back(visible); }
    std::vector<bool> calls;
};

TEST(CursorSwitch, RepeatedRequestsAreHarmless) {
    SystemCursor system;
    CursorSwitch cursor(system);  // a full-screen run starts hidden
    cursor.set(false);
    cursor.set(true);
    cursor.set(true);
    cursor.set(true);
    cursor.set(false);
    cursor.set(false);
    EXPECT_EQ(system.calls, (std::vector<bool>{true, false}));
    EXPECT_FALSE(cursor.visible());
}

}  // namespace
}  // namespace glimmora
