#pragma once
// How the player was started: the run mode from the program's file name and its
// command line, the parent window of a preview or password run, and the file
// that holds the package.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace glimmora {

enum class RunMode { Configuration, FullScreen, Preview, Password, Presentation };

struct StartupRequest {
    RunMode mode = RunMode::Configuration;
    // The command-line letter ('S', 'P', 'A', 'C', ...), 0 when there is none.
    char letter = 0;
    // Preview and password runs: the decimal X11 window id of the second argument.
    std::optional<uint64_t> parentWindow;
    // The file whose appended package is played: --package FILE, else the program itself.
    std::string packageFile;
};

// The first argument upper-cased, without its switch character, cut to one
// character: "/s", "-S" and "/S:123" give 'S'; "" and "/" give 0.
char commandLineLetter(std::string_view firstArgument);

// programPath is the player's own file (its extension decides a presentation
// run); arguments exclude the program name. "--package FILE" may appear anywhere
// and is removed before the screen-saver arguments are looked at.
StartupRequest recogniseRunMode(std::string_view programPath,
                                const std::vector<std::string>& arguments);

const char* runModeName(RunMode mode);

}  // namespace glimmora
