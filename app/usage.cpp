/*
 * Answers the command lines that need no run. answerWithoutRun looks at the parsed request and
 * either prints something and returns an exit status, or returns nothing so that main goes on. The
 * help text is fixed wording around rows built from kSettingOptions, so an option added to that
 * table shows up here without a change.
 */
#include "app/usage.h"

#include <cstdio>
#include <string>

namespace glimmora {

namespace {

void printUsage(const char* program) {
    // This is a format string: each of its three %s takes the program name, and a literal percent
    // sign would have to be doubled.
    std::printf(
        "Usage: %s [/s | /p WINDOW | /c | /a WINDOW] [--package FILE] [OPTION...]\n"
        "       %s --presentation [--package FILE] [OPTION...]\n"
        "       %s --root | --window-id WINDOW [--package FILE] [OPTION...]\n"
        "\n"
        "Plays the slideshow screen saver whose content package is appended to this\n"
        "program (or to FILE).\n"
        "\n"
        "  /s                 the show, full screen\n"
        "  /p WINDOW          the preview picture inside the X11 window WINDOW (its id in\n"
        "                     decimal, or hexadecimal with 0x)\n"
        "  /c, no argument    the configuration dialog\n"
        "  /a WINDOW          password change (the desktop's screen locker owns passwords)\n"
        "                     over the X11 window WINDOW\n"
        "  --presentation     a presentation with controls (pause, next, back, close); so\n"
        "                     does a program name ending in .EXE (any case)\n"
        "\n"
        "  --package FILE     play the package appended to FILE, or the package file FILE\n"
        "  --root             XScreenSaver display mode: draw the show into the window\n"
        "                     in $XSCREENSAVER_WINDOW, or onto the root window\n"
        "  --window-id WINDOW XScreenSaver display mode, drawing into WINDOW (decimal or 0x...)\n",
        program, program, program);
    for (const SettingOption& option : kSettingOptions) {
        // An option without a value has a null valueName, which must not reach the string
        // concatenation.
        const std::string name = std::string(option.option) +
                                 (option.valueName ? std::string(" ") + option.valueName : "");
        // Two spaces, 18 columns and one space put the help at column 21, in line with the fixed
        // rows; a longer name pushes its help to the right.
        std::printf("  %-18s %s\n", name.c_str(), option.help);
    }
    std::printf(
        "  --help             show this help and end\n"
        "  --version          show the version and end\n"
        "\n"
        "SIGTERM, SIGINT and SIGHUP end any run as closing it would.\n");
}

}  // namespace

std::optional<int> answerWithoutRun(const StartupRequest& request, const char* program) {
    // Checked first, so a faulty command line that also holds --help still ends with 2.
    if (!request.error.empty()) {
        std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", program,
                     request.error.c_str(), program);
        return 2;
    }
    if (request.help) {
        printUsage(program);
        return 0;
    }
    if (request.version) {
        std::printf("glimmora %s\n", GLIMMORA_VERSION);
        return 0;
    }
    return std::nullopt;
}

}  // namespace glimmora
