/*
 * Turns the arguments of one run into an IdleRequest and prints the usage, both from kIdleOptions.
 * The parser splits off an attached value, looks the option up, fetches its value and stores it by
 * kind. Options may come in either order, so the rules that span several of them are checked after
 * the loop. The first problem ends parsing with error set, and callers must look at error before
 * they use the other fields.
 */
#include "tools/idle/command_line.h"

#include <algorithm>
#include <charconv>

namespace glimmora::idle {

// Rows print in this order in the usage. A non-null value name is what makes the parser fetch a
// value, so a File or Duration row must have one.
const std::vector<IdleOption> kIdleOptions = {
    {"--saver", "FILE", OptionKind::File, IdleAction::Watch,
     "watch in the foreground and start FILE's show when the session is idle"},
    {"--after", "DURATION", OptionKind::Duration, IdleAction::None,
     "idle time before the show: 90s, 5m, 1h, or minutes (default 5m)"},
    {"--status", nullptr, OptionKind::Switch, IdleAction::Status,
     "print the session, the idle source, the inhibitors and when the show starts"},
    {"--enable", "FILE", OptionKind::File, IdleAction::Enable,
     "start FILE's show when idle from now on, at every login too"},
    {"--disable", nullptr, OptionKind::Switch, IdleAction::Disable,
     "undo --enable and stop the running watcher"},
    {"--autostart", nullptr, OptionKind::Switch, IdleAction::Autostart,
     "watch with the settings stored by --enable (what the login runs)"},
    {"--help", nullptr, OptionKind::Switch, IdleAction::Help, "show this help and end"},
    {"--version", nullptr, OptionKind::Switch, IdleAction::Version, "show the version and end"},
};

std::optional<std::chrono::seconds> parseDuration(std::string_view text) {
    if (text.empty()) return std::nullopt;
    long long scale = 60;  // a bare number counts minutes
    switch (text.back()) {
        case 's':
            scale = 1;
            break;
        case 'm':
            scale = 60;
            break;
        case 'h':
            scale = 3600;
            break;
        default:
            if (text.back() < '0' || text.back() > '9') return std::nullopt;
    }
    // A last digit belongs to the number and stays; only a unit letter is cut. "90s" leaves 90
    // with scale 1, while "10" keeps both digits with scale 60 and gives 600 seconds.
    if (text.back() < '0' || text.back() > '9') text.remove_suffix(1);
    long long count = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, count);
    // The limit is divided by the scale instead of multiplying count, so a huge count cannot
    // overflow. For hours it is 86400 / 3600 = 24, so "24h" passes and "25h" fails. A lone "m" is
    // empty by now, "1.5h" stops at the dot, and from_chars reads "-5" as a number that count <= 0
    // refuses.
    if (text.empty() || error != std::errc() || stop != end || count <= 0 ||
        count > kLongestDelay.count() / scale)
        return std::nullopt;
    return std::chrono::seconds(count * scale);
}

namespace {

const IdleOption* findOption(std::string_view name) {
    // The pointer handed out stays valid because the table is const and never grows.
    for (const IdleOption& option : kIdleOptions)
        if (name == option.name) return &option;
    return nullptr;
}

}  // namespace

IdleRequest parseIdleCommandLine(const std::vector<std::string>& arguments) {
    IdleRequest request;
    const auto fail = [&](std::string message) {
        // Fields filled before the problem keep their values in the returned request.
        request.error = std::move(message);
        return request;
    };
    for (size_t i = 0; i < arguments.size(); ++i) {
        std::string_view argument = arguments[i];
        std::optional<std::string> attached;
        // Only the first '=' splits, so "--saver=a=b" names the file "a=b". The value is copied
        // before argument is cut down to the name.
        if (const size_t equals = argument.find('=');
            argument.starts_with("--") && equals != std::string_view::npos) {
            attached = std::string(argument.substr(equals + 1));
            argument = argument.substr(0, equals);
        }
        const IdleOption* option = findOption(argument);
        if (!option) return fail("unknown argument '" + arguments[i] + "'");
        std::string value;
        if (option->valueName) {
            if (attached) {
                // An attached value counts even when empty: "--after=" does not take the next
                // argument and fails as a duration instead.
                value = *attached;
            } else if (i + 1 < arguments.size()) {
                // The next argument is taken whatever it looks like, so "--saver --status" asks
                // for a file called "--status".
                value = arguments[++i];
            } else {
                return fail(std::string(option->name) + " needs " + option->valueName);
            }
        } else if (attached) {
            return fail(std::string(option->name) + " takes no value");
        }
        // A duration chooses no action, so it must leave the loop body before the action check
        // below.
        if (option->kind == OptionKind::Duration) {
            if (request.after) return fail(std::string(option->name) + " is given twice");
            request.after = parseDuration(value);
            if (!request.after)
                return fail("'" + value +
                            "' is not a duration from 1s to 24h (such as 90s, 5m, 10)");
            continue;
        }
        // Repeating the same action is refused as well, such as --status twice.
        if (request.action != IdleAction::None)
            return fail(std::string(option->name) + " cannot be combined with another action");
        request.action = option->action;
        if (option->kind == OptionKind::File) {
            if (value.empty()) return fail(std::string(option->name) + " needs a file name");
            request.saverFile = value;
        }
    }
    if (request.action == IdleAction::None)
        return fail("nothing to do: give --saver FILE, --status, --enable FILE or --disable");
    // Has to wait until the loop is done, since --after may come before the action it goes with.
    // When it was not given, after stays empty and the default is left to the caller.
    if (request.after && request.action != IdleAction::Watch &&
        request.action != IdleAction::Enable)
        return fail("--after goes with --saver or --enable only");
    return request;
}

std::string idleUsage(const char* program) {
    std::string text =
        std::string("Usage: ") + program +
        " --saver FILE [--after DURATION]\n"
        "       " +
        program + " --enable FILE [--after DURATION] | --disable | --status\n\n" +
        "Starts a Glimmora saver's show when the session has been idle for a while\n"
        "and no program inhibits the screen saver. FILE is a saver (run with /s) or\n"
        "a file with a package appended (played by glimmora --package FILE /s).\n\n";
    for (const IdleOption& option : kIdleOptions) {
        std::string name = option.name;
        if (option.valueName) name += std::string(" ") + option.valueName;
        // The max keeps resize from cutting a name longer than 18. "--after DURATION" has 16
        // characters and gets two spaces, plus the one added below.
        name.resize(std::max<size_t>(name.size(), 18), ' ');
        text += "  " + name + " " + option.help + "\n";
    }
    text +=
        "\nA command line that cannot be followed ends with exit status 2.\n"
        "SIGTERM, SIGINT and SIGHUP end the watcher and the show it started.\n";
    return text;
}

}  // namespace glimmora::idle
