#pragma once
// How the player was started: the run mode from the program's file name and its
// command line, the parent window of a preview or password run, the file that
// holds the package, and the options of the player's own (long options, which
// the screen-saver letters never look like): --help, --version, the display
// mode of XScreenSaver (--root, --window-id ID) and setting overrides.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/effective_settings.h"

namespace glimmora {

// A setting that a long option can set for one run: an integer in a range, or
// a boolean switched on by the bare option.
struct SettingOption {
    const char* option;     // "--seconds"
    const char* valueName;  // "N" in the usage; null for a switch
    int32_t EffectiveSettings::* integer;
    bool EffectiveSettings::* boolean;
    int32_t low, high;
    const char* help;
};
extern const std::vector<SettingOption> kSettingOptions;

enum class RunMode { Configuration, FullScreen, Preview, Password, Presentation };

struct StartupRequest {
    RunMode mode = RunMode::Configuration;
    // The command-line letter ('S', 'P', 'A', 'C', ...), 0 when there is none.
    char letter = 0;
    // Preview and password runs: the X11 window id of the second argument
    // (decimal, or hexadecimal with 0x); none when there is no second argument.
    std::optional<uint64_t> parentWindow;
    // The file whose appended package is played: --package FILE, else the program itself.
    std::string packageFile;

    // --presentation was given (not only a program name ending in .EXE).
    bool presentationOption = false;

    bool help = false;     // --help: print the usage and end
    bool version = false;  // --version: print the version and end
    // A command line the player cannot follow (an unknown long option, an option
    // without its value); the run does not start. Empty when the line is good.
    std::string error;

    // Display mode of XScreenSaver: a full-screen run drawn into the window the
    // daemon gives, which owns the input (no input ends the run; a signal does).
    bool hack = false;
    // The window to draw into: --window-id, else $XSCREENSAVER_WINDOW with
    // --root; 0 stands for the root window.
    uint64_t hackWindow = 0;

    // Settings given on the command line, applied over the effective settings.
    struct SettingOverride {
        const SettingOption* option;
        int32_t value;
    };
    std::vector<SettingOverride> overrides;
};

// Applies the overrides of request to settings.
void applySettingOverrides(const StartupRequest& request, EffectiveSettings& settings);

// The first argument upper-cased, without its switch character, cut to one
// character: "/s", "-S" and "/S:123" give 'S'; "" and "/" give 0.
char commandLineLetter(std::string_view firstArgument);

// programPath is the player's own file (its extension decides a presentation
// run, as --presentation does); arguments exclude the program name. Long options ("--package FILE"
// and the others above) may appear anywhere and are removed before the screen-saver arguments are
// looked at. xscreensaverWindow is the value of $XSCREENSAVER_WINDOW (decimal or 0x-hexadecimal),
// empty when it is not set.
StartupRequest recogniseRunMode(std::string_view programPath,
                                const std::vector<std::string>& arguments,
                                std::string_view xscreensaverWindow = {});

// An X11 window id in decimal or with a 0x prefix in hexadecimal; nothing for
// anything else, a number beyond 32 bits included.
std::optional<uint64_t> parseXWindowId(std::string_view text);

const char* runModeName(RunMode mode);

}  // namespace glimmora
