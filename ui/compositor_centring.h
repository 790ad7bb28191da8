#pragma once
// A Wayland window cannot place itself; where a compositor puts a new window
// is its own affair. GNOME's compositor (mutter) centres a window on the
// output it opens on when the window is a modal dialog, and puts any other
// window in the first free place from the output's top-left corner. A window
// becomes a modal dialog there through gtk_shell1, the compositor's own
// protocol for such hints (gtk_surface1.set_modal), which this asks for on
// the toolkit's own Wayland connection. Compositors without gtk_shell1 (sway,
// KWin) and X11 are left alone: X11 windows place themselves, and tiling
// compositors float a fixed-size window centred by themselves. A build without
// Qt's platform headers cannot reach the toolkit's connection and asks
// nothing (CMakeLists.txt says so when it configures).

class QWindow;

namespace glimmora {

// Call right after the window is first shown (its Wayland surface and role
// exist, its first picture is not yet on screen): mutter places a window
// when that picture arrives.
void askCompositorToCentre(QWindow& window);

}  // namespace glimmora
