#pragma once
// What --enable keeps for the login: the settings file
// ($XDG_CONFIG_HOME/Glimmora/idle.conf: the saver and the delay) and the
// autostart entry ($XDG_CONFIG_HOME/autostart/glimmora-idle.desktop) that runs
// `glimmora-idle --autostart` at every login. The entry names no saver file,
// so no file name ever becomes part of a command line there. Both files are
// written atomically (a temporary file, then a rename).

#include <chrono>
#include <optional>
#include <string>

namespace glimmora::idle {

struct EnabledSettings {
    std::string saverFile;  // absolute
    std::chrono::seconds after{0};
};

std::string settingsFilePath();
std::string autostartEntryPath();

// The settings as the file holds them; nothing when it is missing or wrong.
std::optional<EnabledSettings> readEnabledSettings();
// Writes both files; false with why when one cannot be written.
bool writeEnabled(const EnabledSettings& settings, const std::string& watcherProgram,
                  std::string& why);
// Removes both files; true when there was something to remove.
bool removeEnabled();

// The autostart entry's text for the watcher program at that path.
std::string autostartEntry(const std::string& watcherProgram);
// One argument of a desktop entry's Exec key, quoted by freedesktop.org's
// rules for Exec (reserved characters in double quotes, with `"`, `` ` ``,
// `$` and `\` escaped; `%` doubled; then escaped once more as a string value).
std::string execArgument(const std::string& argument);

}  // namespace glimmora::idle
