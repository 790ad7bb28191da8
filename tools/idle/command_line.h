#pragma once
// The command line of glimmora-idle: one table of options (name, kind, target,
// help) drives both the parser and the usage text.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace glimmora::idle {

// What one run of glimmora-idle does.
enum class IdleAction { None, Watch, Autostart, Status, Enable, Disable, Help, Version };

struct IdleRequest {
    IdleAction action = IdleAction::None;
    std::string saverFile;  // --saver FILE or --enable FILE, as given
    std::optional<std::chrono::seconds> after;
    // A command line that cannot be followed; empty when it is good.
    std::string error;
};

enum class OptionKind {
    Switch,    // stands alone and chooses the action
    File,      // takes a file name and chooses the action
    Duration,  // takes a duration (5m, 90s, 10 = minutes)
};

struct IdleOption {
    const char* name;       // "--saver"
    const char* valueName;  // "FILE" in the usage; null for a switch
    OptionKind kind;
    IdleAction action;  // the action the option chooses (None for --after)
    const char* help;
};
extern const std::vector<IdleOption> kIdleOptions;

// The delay used when --after is not given.
inline constexpr std::chrono::seconds kDefaultDelay{std::chrono::minutes(5)};
// The longest delay accepted: a day.
inline constexpr std::chrono::seconds kLongestDelay{std::chrono::hours(24)};

// A delay such as "5m", "90s", "2h" or "10" (minutes); nothing when the text is
// not one or lies outside 1 s .. kLongestDelay.
std::optional<std::chrono::seconds> parseDuration(std::string_view text);

// arguments exclude the program name. Options may be written "--after 5m" or
// "--after=5m".
IdleRequest parseIdleCommandLine(const std::vector<std::string>& arguments);

// The usage text printed by --help.
std::string idleUsage(const char* program);

}  // namespace glimmora::idle
