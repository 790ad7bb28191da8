/*
 * Carries out --enable and --disable. Enabling resolves the saver, stores the settings, stops a
 * running watcher and starts a new one, in that order: the new watcher reads the stored settings,
 * and the old one must be gone before the wait at the end looks for its successor. Failures print
 * a reason and return 1.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <thread>

#include "tools/idle/commands.h"
#include "tools/idle/enabled_settings.h"
#include "tools/idle/runtime_files.h"
#include "tools/idle/show_command.h"

namespace glimmora::idle {

namespace {

// Starts `program --autostart` detached from this process and its terminal
// (its own session, a grandchild that init collects).
bool startDetachedWatcher(const std::string& program) {
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        setsid();
        // The grandchild does not lead the new session, so it cannot gain a controlling terminal
        // by opening one. _exit skips the stdio flush, which could print the parent's buffered
        // text twice.
        if (fork() != 0) _exit(0);
        const int null = open("/dev/null", O_RDWR);
        if (null >= 0) {
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
        }
        const char* argv[] = {program.c_str(), "--autostart", nullptr};
        execv(program.c_str(), const_cast<char**>(argv));
        // Reached only when execv fails; this status goes to init, not to the caller.
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Covers the intermediate child only. Whether the program really ran shows later, through
    // runningWatcher in runEnable.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int runEnable(const std::string& saverFile, std::chrono::seconds after) {
    std::string why;
    const std::optional<std::string> saver = resolveSaverFile(saverFile, why);
    if (!saver) {
        std::fprintf(stderr, "glimmora-idle: %s\n", why.c_str());
        return 1;
    }
    const std::string program = QCoreApplication::applicationFilePath().toStdString();
    if (!writeEnabled({*saver, after}, program, why)) {
        std::fprintf(stderr, "glimmora-idle: %s\n", why.c_str());
        return 1;
    }
    std::printf("wrote %s\nwrote %s\n", settingsFilePath().c_str(), autostartEntryPath().c_str());
    // A watcher started with other settings gives way to the new one.
    if (const auto old = stopRunningWatcher()) std::printf("stopped the watcher (pid %d)\n", *old);
    if (!startDetachedWatcher(program)) {
        std::fprintf(stderr, "glimmora-idle: cannot start the watcher\n");
        return 1;
    }
    // Waits up to 100 times 50 ms, about 5 seconds, for the watcher to appear. Giving up leaves
    // the written settings in place.
    for (int i = 0; i < 100; ++i) {
        if (const auto pid = runningWatcher()) {
            std::printf("started the watcher (pid %d)\n", *pid);
            return 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::fprintf(stderr, "glimmora-idle: the watcher did not start (see glimmora-idle --status)\n");
    return 1;
}

// Both steps run whatever the other finds, so disabling twice is harmless and still returns 0.
int runDisable() {
    if (removeEnabled())
        std::printf("removed %s and %s\n", settingsFilePath().c_str(),
                    autostartEntryPath().c_str());
    if (const auto pid = stopRunningWatcher())
        std::printf("stopped the watcher (pid %d)\n", *pid);
    else
        std::printf("no watcher was running\n");
    return 0;
}

}  // namespace glimmora::idle
