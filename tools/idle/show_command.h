#pragma once
// The command that plays a saver's show. A saver is a copy of the player with
// its package appended and is run itself with /s; any other file is taken to
// hold a package appended to it and is played by the installed player with
// --package FILE /s. The program is started directly, never through a shell,
// so no file name can change the command.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace glimmora::idle {

struct ShowCommand {
    std::string program;
    std::vector<std::string> arguments;
    // Set in the show's environment over the watcher's own.
    std::map<std::string, std::string> environment;
};

// saverFile is an absolute path; executable says whether it may be run itself;
// player is the path of the glimmora program.
ShowCommand showCommandFor(const std::string& saverFile, bool executable,
                           const std::string& player);

// The glimmora program beside this one (the same installation or build), else
// the one found on $PATH.
std::optional<std::string> findPlayer();

// saverFile as an absolute path, or nothing (with why) when it is not a
// readable regular file.
std::optional<std::string> resolveSaverFile(const std::string& saverFile, std::string& why);

bool isExecutableFile(const std::string& path);

}  // namespace glimmora::idle
