#pragma once
// Dialogs keep their own size on tiling Wayland compositors. sway, like other
// tiling compositors, tiles every new top-level window over the output unless
// it has a parent window or cannot be resized (its minimum size equals its
// maximum): such windows float, centred, at their own size. Dialogs opened
// from another window have it as their parent; a dialog without one (the
// configuration dialog of a run of its own) is given the fixed size its layout
// asks for, on Wayland only: on X11 the window manager floats dialogs anyway
// and the user may still resize them.

class QWidget;

namespace glimmora {

// True when the toolkit runs on Wayland.
bool onWayland();

// Call before the window is first shown.
void keepFloating(QWidget& window);

}  // namespace glimmora
