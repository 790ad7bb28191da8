#pragma once
// The restriction of a run that plays a package: after its start-up, a run may
// read the system's libraries, data and fonts, its package and its own files,
// write only its own folders, open no network socket and start no program
// (see docs/security.md). Two steps, because the kernel's path restriction
// (Landlock) holds for the thread that asks for it and what that thread
// starts later: the paths are restricted while the run has one thread, before
// the toolkit starts its own; the system calls (seccomp, applied to every
// thread at once) when the windows and media players are made, before the
// first picture is decoded.

#include <functional>
#include <string>
#include <vector>

#include "platform/landlock_restriction.h"

namespace glimmora {

// The environment variable that turns the restriction off, to find out
// whether it is what stands in a run's way. Only the user's environment sets
// it; nothing in a package reaches it.
inline constexpr const char* kUnrestrictedVariable = "GLIMMORA_UNRESTRICTED";

// True when the environment turns the restriction off.
bool restrictionTurnedOff();

// The run's own files and folders, made before the restriction.
struct RunFiles {
    std::string packageFile;
    std::vector<std::string> readFiles;  // the custom playlist's music
    std::string privateFolder;           // glimmora-<uid>: run folders and sound locks
    std::string settingsFolder;
    bool writeSettings = false;   // the configuration dialog stores the settings
    std::string wallpaperFolder;  // empty: the run sets no wallpaper
    // Where a headless run writes its pictures or its video.
    std::vector<std::string> outputFolders;
    // The configuration dialog's playlist editor lets the user pick music
    // anywhere in the home folder.
    bool readHome = false;
};

// The rules of a run: the system's paths, the devices, the files of the
// user's session that the toolkit and the media framework read (fonts,
// cursors, the media framework's registry, the sound server's cookie, the X
// authority) and the run's own. environment reads a variable (null: unset).
std::vector<PathRule> runPathRules(const RunFiles& files,
                                   const std::function<const char*(const char*)>& environment);

// Restricts the calling thread's paths and ports to runPathRules. Says in
// one line on stderr when the kernel has no Landlock.
void restrictRunPaths(const RunFiles& files);

// Installs the system call filter on every thread; one line on stderr when it
// cannot be.
void restrictRunSystemCalls();

}  // namespace glimmora
