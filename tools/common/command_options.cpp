/*
 * Turns option text into checked values and lays out usage text, knowing nothing of the struct a
 * table fills. CommandTable::parse matches an argument with namesOption, and its store hands the
 * value to the parser for the target's type. Bad text comes back as an empty optional or false,
 * and the table words the message. For help, the table flattens its options to OptionText rows for
 * synopsis and optionHelp.
 */
#include "tools/common/command_options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace glimmora::tools {

namespace {

constexpr size_t kUsageWidth = 80;

// The synopsis form of one option: "-o OUT.png", "--package-only".
std::string shown(const OptionText& option) {
    std::string text(option.names.substr(0, option.names.find('|')));
    if (!option.value.empty()) text.append(" ").append(option.value);
    return text;
}

}  // namespace

bool namesOption(std::string_view names, std::string_view text) {
    // For "-o|--out" the pieces start at 0 and 3; start then becomes 9, past the size of 8, and
    // the loop ends. Whole pieces are compared, so "--ou" matches nothing.
    for (size_t start = 0; start <= names.size();) {
        const size_t bar = names.find('|', start);
        const size_t end = bar == std::string_view::npos ? names.size() : bar;
        if (names.substr(start, end - start) == text) return true;
        start = end + 1;
    }
    return false;
}

bool parsePictureSize(std::string_view text, PictureSize& size) {
    const size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    const std::optional<int64_t> width = parseInteger(text.substr(0, x), 1, 16384);
    // A second 'x' lands in the height text, so "640x480x2" fails on "480x2". size is written only
    // once both sides pass.
    const std::optional<int64_t> height = parseInteger(text.substr(x + 1), 1, 16384);
    if (!width || !height) return false;
    size = {int(*width), int(*height)};
    return true;
}

std::optional<uint32_t> parseNumber32(std::string_view text) {
    const std::string copy(text);
    if (copy.empty()) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(copy.c_str(), &end, 0);
    if (errno != 0 || end == copy.c_str() || *end != 0) return std::nullopt;
    // Checked on the 64-bit value, because the cast below would silently wrap a larger one. -1
    // passes and becomes 4294967295, the same bits as 0xffffffff.
    if (value < INT32_MIN || value > int64_t(UINT32_MAX)) return std::nullopt;
    return uint32_t(value);
}

std::optional<int64_t> parseInteger(std::string_view text, double min, double max) {
    const std::string copy(text);
    if (copy.empty()) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(copy.c_str(), &end, 10);
    // Text without digits fails here too, since end then stays on its first character. Base 10
    // stops at the x of "0x10" and refuses it.
    if (errno != 0 || *end != 0 || double(value) < min || double(value) > max) return std::nullopt;
    return int64_t(value);
}

std::optional<double> parseReal(std::string_view text, double min, double max) {
    const std::string copy(text);
    if (copy.empty()) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    // An overflow comes back from strtod as infinity, which isfinite refuses along with nan.
    if (*end != 0 || !std::isfinite(value) || value < min || value > max) return std::nullopt;
    return value;
}

std::string synopsis(std::string_view program, std::string_view command,
                     std::span<const std::string_view> operands,
                     std::span<const OptionText> options) {
    // The words of the line: operands, then options in table order, the OneOf
    // group as one parenthesised choice where its first member stands.
    std::vector<std::string> words;
    for (std::string_view operand : operands) words.emplace_back(operand);
    bool groupShown = false;
    for (const OptionText& option : options) {
        if (option.presence == Presence::Required) words.push_back(shown(option));
        if (option.presence == Presence::Optional)
            words.push_back(std::string("[").append(shown(option)).append("]"));
        if (option.presence != Presence::OneOf || groupShown) continue;
        groupShown = true;
        std::vector<std::string> members;
        for (const OptionText& member : options)
            if (member.presence == Presence::OneOf) members.push_back(shown(member));
        // Brackets and bars belong to the words, so wrapping cannot part them from their option:
        // "(--a A" and "| --b B)", or "(--a A)" for a lone member.
        for (size_t i = 0; i < members.size(); ++i)
            words.push_back(std::string(i == 0 ? "(" : "| ")
                                .append(members[i])
                                .append(i + 1 == members.size() ? ")" : ""));
    }
    std::string line = "  " + std::string(program) + " " + std::string(command);
    const std::string indent(line.size() + 1, ' ');
    std::string text;
    bool lineHasWord = false;
    for (const std::string& word : words) {
        // The 1 is the joining space, so a line of exactly 80 characters still fits. A longer word
        // is kept whole.
        if (lineHasWord && line.size() + 1 + word.size() > kUsageWidth) {
            text += line + "\n";
            // One space short of the indent, because the append below adds it back. After "
            // glimmora-pack build" (21 characters) each continued word starts at offset 22, like
            // the first.
            line = indent.substr(0, indent.size() - 1);
        }
        line += " " + word;
        lineHasWord = true;
    }
    return text + line + "\n";
}

std::string optionHelp(std::span<const OptionText> options) {
    std::vector<std::string> left;
    size_t width = 0;
    for (const OptionText& option : options) {
        std::string names;
        for (size_t start = 0; start <= option.names.size();) {
            const size_t bar = option.names.find('|', start);
            const size_t end = bar == std::string_view::npos ? option.names.size() : bar;
            names.append(names.empty() ? "" : ", ").append(option.names.substr(start, end - start));
            start = end + 1;
        }
        if (!option.value.empty()) names.append(" ").append(option.value);
        width = std::max(width, names.size());
        left.push_back(std::move(names));
    }
    std::string text;
    // The longest left column gets two spaces before its help. With a width of 17, a 14-character
    // entry gets 17 - 14 + 2 = 5.
    for (size_t i = 0; i < options.size(); ++i)
        text += "  " + left[i] + std::string(width - left[i].size() + 2, ' ') +
                std::string(options[i].help) + "\n";
    return text;
}

}  // namespace glimmora::tools
