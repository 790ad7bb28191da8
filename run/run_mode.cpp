/*
 * Turns the program path, the arguments and the value of $XSCREENSAVER_WINDOW into one
 * StartupRequest. recogniseRunMode first goes through the arguments, handling long options on the
 * spot and collecting the rest, then decides the mode in a fixed order: presentation, XScreenSaver
 * display, screen-saver letter. Problems come back as text in the error field, so that field has
 * to be looked at before the mode. Setting options are checked against their table here but only
 * recorded; applySettingOverrides writes them into the settings later.
 */
#include "run/run_mode.h"

#include <cctype>
#include <charconv>

namespace glimmora {

namespace {

// The last extension of the file name, dot included, in capitals: "/opt/show.v2/Player.exe" gives
// ".EXE". Cutting at the last slash first keeps dots in directory names from counting, so
// "/opt/show.v2/player" gives an empty string.
std::string upperExtension(std::string_view path) {
    const size_t slash = path.find_last_of('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    std::string extension(dot == std::string_view::npos ? std::string_view() : name.substr(dot));
    // toupper is undefined for negative values other than EOF, which a plain char can hold, hence
    // the cast to unsigned char.
    for (char& c : extension) c = char(std::toupper(static_cast<unsigned char>(c)));
    return extension;
}

// A decimal integer, nothing else.
std::optional<int32_t> parseInteger(std::string_view text) {
    int32_t value = 0;
    const char* end = text.data() + text.size();
    // from_chars skips no blanks and stops at the first foreign character, so "12x" leaves next
    // short of end and is refused, as is a number too large for 32 bits.
    const auto [next, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || next != end) return std::nullopt;
    return value;
}

const SettingOption* findSettingOption(std::string_view name) {
    for (const SettingOption& option : kSettingOptions)
        if (name == option.option) return &option;
    return nullptr;
}

}  // namespace

// A row with a value name takes the next argument, checked against low and high; a row without one
// is a switch, recorded with the value 1. Overrides keep pointers to these rows.
const std::vector<SettingOption> kSettingOptions = {
    {"--seconds", "N", &EffectiveSettings::Seconds, nullptr, 1, 3600,
     "show each picture N seconds (1 to 3600)"},
    {"--order", "N", &EffectiveSettings::DisplayOrder, nullptr, 0, 2,
     "0 in sequence, 1 at random, 2 shuffled"},
    {"--speed", "N", &EffectiveSettings::EffectSpeed, nullptr, 1, 10,
     "transition speed, 1 (slow) to 10 (fast)"},
    {"--mute", nullptr, nullptr, &EffectiveSettings::Mute, 0, 1, "play no music"},
};

// Goes through the overrides in command-line order, so the last of a repeated option wins:
// "--seconds 5 --seconds 9" leaves 9. Run it after overlayStoredSettings, which would otherwise
// replace these values with stored ones.
void applySettingOverrides(const StartupRequest& request, EffectiveSettings& settings) {
    for (const StartupRequest::SettingOverride& o : request.overrides) {
        if (o.option->integer) settings.*(o.option->integer) = o.value;
        if (o.option->boolean) settings.*(o.option->boolean) = o.value != 0;
    }
}

std::optional<uint64_t> parseXWindowId(std::string_view text) {
    int base = 10;
    // from_chars takes no 0x prefix itself, so it is cut off here: "0x1a" gives 26. A bare "0x"
    // keeps its prefix, is read as decimal, stops at the x and is refused.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [next, error] = std::from_chars(text.data(), end, value, base);
    if (text.empty() || error != std::errc() || next != end) return std::nullopt;
    // X11 ids are 32-bit: a longer number cut to 32 bits would name another window.
    if (value > 0xffffffffu) return std::nullopt;
    return value;
}

char commandLineLetter(std::string_view firstArgument) {
    if (firstArgument.size() < 2) return 0;
    // The first character is dropped unseen, so "xs" gives 'S' just as "/s" does.
    return char(std::toupper(static_cast<unsigned char>(firstArgument[1])));
}

StartupRequest recogniseRunMode(std::string_view programPath,
                                const std::vector<std::string>& arguments,
                                std::string_view xscreensaverWindow) {
    StartupRequest request;
    request.packageFile = std::string(programPath);
    std::vector<std::string_view> saverArguments;
    bool root = false;
    std::optional<uint64_t> windowId;
    // The first error ends the loop, so the message names the leftmost mistake and later options,
    // --help included, go unread.
    for (size_t i = 0; i < arguments.size() && request.error.empty(); ++i) {
        const std::string& argument = arguments[i];
        if (!argument.starts_with("--")) {
            saverArguments.push_back(argument);
            continue;
        }
        const bool hasValue = i + 1 < arguments.size();
        // Null for --package and --window-id, which are not in the table; the value branch below
        // therefore tests for these two names before it uses setting.
        const SettingOption* setting = findSettingOption(argument);
        if (argument == "--help") {
            request.help = true;
        } else if (argument == "--version") {
            request.version = true;
        } else if (argument == "--root") {
            root = true;
        } else if (argument == "--presentation") {
            request.presentationOption = true;
        } else if (argument == "--package" || argument == "--window-id" ||
                   (setting && setting->valueName)) {
            if (!hasValue) {
                request.error = "option " + argument + " needs a value";
                break;
            }
            // The value is taken as it stands and stepped over, even when it starts with dashes:
            // "--package --root" names a file called --root.
            const std::string& value = arguments[++i];
            if (argument == "--package") {
                request.packageFile = value;
            } else if (argument == "--window-id") {
                windowId = parseXWindowId(value);
                if (!windowId)
                    request.error = "--window-id needs an X window id, not \"" + value + "\"";
            } else {
                const std::optional<int32_t> number = parseInteger(value);
                if (!number || *number < setting->low || *number > setting->high)
                    request.error = argument + " needs a number from " +
                                    std::to_string(setting->low) + " to " +
                                    std::to_string(setting->high) + ", not \"" + value + "\"";
                else
                    request.overrides.push_back({setting, *number});
            }
        } else if (setting) {
            request.overrides.push_back({setting, 1});
        } else {
            request.error = "unknown option " + argument;
        }
    }
    // Help and version requests end here with the mode still at its default, before windows or
    // letters are considered.
    if (!request.error.empty() || request.help || request.version) return request;

    if (request.presentationOption && (windowId || root)) {
        request.error = "--presentation is a window of its own: it cannot draw into another";
        return request;
    }
    // Settled before the letters are looked at: a program named Player.exe started with /s is
    // still a presentation.
    if (request.presentationOption || upperExtension(programPath) == ".EXE") {
        request.mode = RunMode::Presentation;
        return request;
    }
    if (windowId || root) {
        // XScreenSaver's convention: --window-id names the window; --root means
        // the root window, or the daemon's own window when it passes one.
        request.mode = RunMode::FullScreen;
        request.hack = true;
        // An explicit id comes first, and the environment value is then not even parsed. With
        // --root alone and no such value, hackWindow stays 0, the root window.
        if (windowId) {
            request.hackWindow = *windowId;
        } else if (!xscreensaverWindow.empty()) {
            const std::optional<uint64_t> given = parseXWindowId(xscreensaverWindow);
            if (!given) {
                request.error = "XSCREENSAVER_WINDOW is no X window id: \"" +
                                std::string(xscreensaverWindow) + "\"";
                return request;
            }
            request.hackWindow = *given;
        }
        return request;
    }
    request.letter = saverArguments.empty() ? 0 : commandLineLetter(saverArguments[0]);
    switch (request.letter) {
        case 'S':
            request.mode = RunMode::FullScreen;
            break;
        case 'P':
            request.mode = RunMode::Preview;
            break;
        case 'A':
            request.mode = RunMode::Password;
            break;
        // No argument, 'C' and letters without a case of their own all end here.
        default:
            request.mode = RunMode::Configuration;
            break;
    }
    // The id as xwininfo and xdotool print it, in hexadecimal or in decimal.
    // Without one, a preview runs in a window of its own.
    if ((request.mode == RunMode::Preview || request.mode == RunMode::Password) &&
        saverArguments.size() > 1) {
        // The id must be an argument of its own: "/p 0x1a" gives window 26, while in "/p:26" the
        // digits are ignored and no parent is set.
        request.parentWindow = parseXWindowId(saverArguments[1]);
        if (!request.parentWindow)
            request.error = std::string(saverArguments[0]) +
                            " needs an X11 window id (decimal, or hexadecimal with 0x), not \"" +
                            std::string(saverArguments[1]) + "\"";
    }
    return request;
}

const char* runModeName(RunMode mode) {
    switch (mode) {
        case RunMode::Configuration:
            return "configuration";
        case RunMode::FullScreen:
            return "full-screen";
        case RunMode::Preview:
            return "preview";
        case RunMode::Password:
            return "password";
        case RunMode::Presentation:
            return "presentation";
    }
    // The switch has no default, so a compiler that warns about unhandled enumerators can point
    // out a new mode without a name; this line covers values outside the enumeration.
    return "unknown";
}

}  // namespace glimmora
