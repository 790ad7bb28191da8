#pragma once
// CommandRunner: runs a program with an argument list (never through a shell,
// so a file name is always one argument, whatever it holds) and collects its
// standard output. The desktops' wallpaper settings are reached through their
// own command-line tools.

#include <string>
#include <vector>

namespace glimmora {

struct CommandOutcome {
    int status = -1;  // the exit status; -1 when the program could not run or was killed
    std::string output;
};

class CommandRunner {
  public:
    virtual ~CommandRunner() = default;
    // arguments[0] is the program, looked up on PATH.
    virtual CommandOutcome run(const std::vector<std::string>& arguments) = 0;
};

// Runs programs as child processes; their error output goes to the player's.
class ProcessCommandRunner final : public CommandRunner {
  public:
    CommandOutcome run(const std::vector<std::string>& arguments) override;
};

}  // namespace glimmora
