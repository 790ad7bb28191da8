// glimmora-idle: starts a Glimmora saver's show when the session is idle.

#include <QCoreApplication>
#include <cstdio>

#include "tools/idle/command_line.h"
#include "tools/idle/commands.h"
#include "tools/idle/status_report.h"

using namespace glimmora::idle;

// Parses the arguments and hands over to the one command they ask for, whose return value becomes
// the exit code. A parse error, or no action at all, ends with 2; help and version end with 0.
int main(int argc, char** argv) {
    // Qt gets the program name only; every argument is ours.
    int qtArgc = 1;
    // QCoreApplication keeps a reference to qtArgc, so that variable is declared first and
    // outlives it.
    QCoreApplication application(qtArgc, argv);
    const IdleRequest request =
        parseIdleCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!request.error.empty()) {
        std::fprintf(stderr,
                     "glimmora-idle: %s\nTry 'glimmora-idle --help' for more information.\n",
                     request.error.c_str());
        return 2;
    }
    // The default delay matters only for enabling and watching; autostart is passed neither a
    // saver nor a delay.
    const std::chrono::seconds after = request.after.value_or(kDefaultDelay);
    switch (request.action) {
        case IdleAction::Help:
            std::fputs(idleUsage("glimmora-idle").c_str(), stdout);
            return 0;
        case IdleAction::Version:
            std::printf("glimmora-idle %s\n", GLIMMORA_VERSION);
            return 0;
        case IdleAction::Status:
            return printStatus();
        case IdleAction::Enable:
            return runEnable(request.saverFile, after);
        case IdleAction::Disable:
            return runDisable();
        case IdleAction::Autostart:
            return runAutostart();
        case IdleAction::Watch:
            return runWatcher(request.saverFile, after);
        case IdleAction::None:
            break;
    }
    return 2;
}
