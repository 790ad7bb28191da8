#pragma once
// What the libraries inside a restricted run are told not to try. Some write
// into the user's folders as a side line of their work, and say so loudly on
// stderr when the restriction refuses (once per run, or once per window):
// GLib's settings (GSettings, which the desktop's GTK theme of the toolkit
// reads on GNOME) go through dconf, which makes a file in the session's
// runtime folder and prints a critical message for each settings object it
// cannot make it for; Mesa's drivers keep a shader cache in the user's cache
// folder. A show needs neither: its windows are its own pictures, with no
// desktop setting read through GLib that they would miss, and a shader cache
// it could not keep would be rebuilt at each run anyway. The configuration
// dialog keeps the desktop's settings (its look follows the desktop's theme).
// Set before the toolkit starts, after the broker has started (what the
// broker starts keeps the user's environment); a value the user set stays.

namespace glimmora {

// show: the run shows the package (not the configuration dialog).
void tellLibrariesWhatTheRestrictionRefuses(bool show);

}  // namespace glimmora
