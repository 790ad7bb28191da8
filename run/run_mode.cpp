#include "run/run_mode.h"

#include <cctype>
#include <charconv>

namespace glimmora {

namespace {

std::string upperExtension(std::string_view path) {
    const size_t slash = path.find_last_of('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    std::string extension(dot == std::string_view::npos ? std::string_view() : name.substr(dot));
    for (char& c : extension) c = char(std::toupper(static_cast<unsigned char>(c)));
    return extension;
}

std::optional<uint64_t> parseWindowId(std::string_view text) {
    uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [next, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || next != end) return std::nullopt;
    return value;
}

}  // namespace

char commandLineLetter(std::string_view firstArgument) {
    if (firstArgument.size() < 2) return 0;
    return char(std::toupper(static_cast<unsigned char>(firstArgument[1])));
}

StartupRequest recogniseRunMode(std::string_view programPath,
                                const std::vector<std::string>& arguments) {
    StartupRequest request;
    request.packageFile = std::string(programPath);
    std::vector<std::string_view> saverArguments;
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--package" && i + 1 < arguments.size())
            request.packageFile = arguments[++i];
        else
            saverArguments.push_back(arguments[i]);
    }

    if (upperExtension(programPath) == ".EXE") {
        request.mode = RunMode::Presentation;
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
        default:
            request.mode = RunMode::Configuration;
            break;
    }
    if ((request.mode == RunMode::Preview || request.mode == RunMode::Password) &&
        saverArguments.size() > 1)
        request.parentWindow = parseWindowId(saverArguments[1]);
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
    return "unknown";
}

}  // namespace glimmora
