#pragma once
// Whether the pointer shows a visible cursor on an X display: the cursor image
// the server currently shows (XFixes) has at least one pixel that is not fully
// transparent. A blank cursor, as a full-screen run sets, has none. Xlib's
// headers stay in the .cpp: their macros (Bool, Status, None) break other code.

#include <optional>
#include <string>

namespace glimmora::test {

// Empty when the display or the cursor image cannot be had.
std::optional<bool> cursorVisible(const std::string& displayName);

}  // namespace glimmora::test
