#pragma once
// The run flags that the show, the exit filter and the end of a run share. One
// object per process, owned by the main window and handed to the parts that
// read or change them.

namespace glimmora {

struct RunFlags {
    bool show = false;          // full-screen, presentation or preview run
    bool preview = false;       // preview run
    bool presentation = false;  // standalone presentation (file name ends in ".EXE")
    bool playing = true;        // the presentation advances by itself (Play/Pause)
    bool suspended = false;     // the end-of-run confirmation is under way
    bool dualMonitor = false;   // the show also uses a second monitor
};

}  // namespace glimmora
