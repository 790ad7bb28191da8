#pragma once
// The command lines of glimmora-pack and glimmora-render: one table per
// command names its operands and options (name, value kind, target, help
// text). The same table parses the arguments into a struct of values and
// prints the command's usage, so the two never drift apart.
//
// A value kind is the type of the target member:
//   bool                        a flag, set when given
//   std::string                 a text, not empty
//   std::optional<std::string>  a text, not empty; nothing when not given
//   std::optional<uint32_t>     a decimal or 0x-hexadecimal integer that fits in
//                               32 bits, signed or unsigned (as colours are stored)
//   int64_t                     a decimal integer within the option's range
//   double                      a decimal number within the option's range
//   PictureSize                 WxH, both sides 1 to 16384
// An option that takes a value takes the next argument whatever it looks like
// (`--item -1`); a later copy of an option replaces the earlier value. Every
// command takes --help.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace glimmora::tools {

struct PictureSize {
    int width = 0, height = 0;
};

// Where an option stands in its command line.
enum class Presence {
    Optional,  // shown as [--name VALUE]
    Required,  // shown as --name VALUE
    OneOf,     // exactly one of the command's OneOf options: (--a A | --b B)
};

// What went wrong with a command line. The tools answer the two classes with
// their own exit statuses.
enum class ProblemKind {
    None,
    Incomplete,  // an operand or a required option missing, or an operand too many
    BadOption,   // an unknown option, a missing or bad value, not exactly one of a OneOf group
    HelpWanted,  // --help among the options: the command's help answers instead
};

struct Problem {
    ProblemKind kind = ProblemKind::None;
    std::string message;
    explicit operator bool() const { return kind != ProblemKind::None; }
};

// Text forms of the value kinds, shared by every table.
bool parsePictureSize(std::string_view text, PictureSize& size);
std::optional<uint32_t> parseNumber32(std::string_view text);
std::optional<int64_t> parseInteger(std::string_view text, double min, double max);
std::optional<double> parseReal(std::string_view text, double min, double max);

// The parts of a table the usage needs, whatever struct it fills.
struct OptionText {
    std::string_view names;  // "-o|--out": the first is the one the synopsis shows
    std::string_view value;  // the value's name ("WxH"); empty for a flag
    std::string_view help;
    Presence presence;
};

// "  PROGRAM COMMAND OPERANDS OPTIONS...", wrapped at 80 columns under the
// first option.
std::string synopsis(std::string_view program, std::string_view command,
                     std::span<const std::string_view> operands,
                     std::span<const OptionText> options);
// One line per option: its names, value and help text.
std::string optionHelp(std::span<const OptionText> options);

// True when text names the option (one of the names between '|').
bool namesOption(std::string_view names, std::string_view text);

// A command's usage in its parts, for a tool's help that lists all commands.
struct CommandHelp {
    std::string usageLine;  // the synopsis
    std::string summary;    // what the command does
    std::string options;    // a line per option
};

template <class Values>
struct Option {
    using Target =
        std::variant<bool Values::*, std::string Values::*, std::optional<std::string> Values::*,
                     std::optional<uint32_t> Values::*, int64_t Values::*, double Values::*,
                     PictureSize Values::*>;
    std::string_view names;
    std::string_view value;
    Target target;
    std::string_view help;
    Presence presence = Presence::Optional;
    double min = 0, max = 0;  // the range of an int64_t or double value
};

template <class Values>
struct Operand {
    std::string_view name;  // as the usage shows it: FILE, FOLDER|MANIFEST
    std::string Values::* target;
};

template <class Values>
struct CommandTable {
    std::string_view program;  // glimmora-pack
    std::string_view command;  // build
    std::string_view summary;  // one line on what the command does
    std::span<const Operand<Values>> operands;
    std::span<const Option<Values>> options;

    std::vector<OptionText> optionTexts() const {
        std::vector<OptionText> texts;
        for (const Option<Values>& option : options)
            texts.push_back({option.names, option.value, option.help, option.presence});
        return texts;
    }
    std::vector<std::string_view> operandNames() const {
        std::vector<std::string_view> names;
        for (const Operand<Values>& operand : operands) names.push_back(operand.name);
        return names;
    }
    // "  glimmora-pack build FOLDER|MANIFEST -o OUT [--package-only] ...\n"
    std::string usageLine() const {
        return synopsis(program, command, operandNames(), optionTexts());
    }
    CommandHelp describe() const {
        return {usageLine(), std::string(summary), optionHelp(optionTexts())};
    }
    // The usage line, the summary and a line per option.
    std::string help() const {
        std::string text = "usage:\n";
        text.append(usageLine());
        if (!summary.empty()) text.append("\n").append(summary).append("\n");
        if (!options.empty()) text.append("\n").append(optionHelp(optionTexts()));
        return text;
    }

    // Fills values from the arguments after the command's name; the problem
    // says what stops the command line, if anything does.
    Problem parse(const std::vector<std::string>& arguments, Values& values) const {
        size_t operandsSeen = 0;
        std::vector<bool> given(options.size(), false);
        for (size_t i = 0; i < arguments.size(); ++i) {
            const std::string& argument = arguments[i];
            if (argument.size() < 2 || argument[0] != '-') {
                if (operandsSeen == operands.size())
                    return {ProblemKind::Incomplete, "unexpected argument " + argument};
                values.*(operands[operandsSeen++].target) = argument;
                continue;
            }
            if (argument == "--help") return {ProblemKind::HelpWanted, {}};
            size_t index = 0;
            while (index < options.size() && !namesOption(options[index].names, argument)) ++index;
            if (index == options.size())
                return {ProblemKind::BadOption, "unknown option " + argument};
            const Option<Values>& option = options[index];
            given[index] = true;
            if (std::holds_alternative<bool Values::*>(option.target)) {
                values.*std::get<bool Values::*>(option.target) = true;
                continue;
            }
            if (i + 1 >= arguments.size())
                return {ProblemKind::BadOption, argument + " needs a value"};
            if (!store(option, arguments[++i], values))
                return {ProblemKind::BadOption, badValue(option, argument, arguments[i])};
        }
        if (operandsSeen < operands.size())
            return {ProblemKind::Incomplete, std::string(operands[operandsSeen].name) + " missing"};
        size_t oneOfCount = 0, oneOfGiven = 0;
        std::string oneOfNames;
        for (size_t index = 0; index < options.size(); ++index) {
            const Option<Values>& option = options[index];
            const std::string_view shown = option.names.substr(0, option.names.find('|'));
            if (option.presence == Presence::Required && !given[index])
                return {ProblemKind::Incomplete, std::string(shown) + " missing"};
            if (option.presence != Presence::OneOf) continue;
            oneOfNames += (oneOfCount++ == 0 ? "" : ", ") + std::string(shown);
            if (given[index]) ++oneOfGiven;
        }
        if (oneOfCount > 0 && oneOfGiven != 1)
            return {ProblemKind::BadOption, "choose exactly one of " + oneOfNames};
        return {};
    }

  private:
    static bool store(const Option<Values>& option, const std::string& text, Values& values) {
        return std::visit(
            [&](auto member) {
                using Value = std::remove_reference_t<decltype(values.*member)>;
                Value& target = values.*member;
                if constexpr (std::is_same_v<Value, std::string> ||
                              std::is_same_v<Value, std::optional<std::string>>) {
                    if (text.empty()) return false;
                    target = text;
                    return true;
                } else if constexpr (std::is_same_v<Value, std::optional<uint32_t>>) {
                    target = parseNumber32(text);
                    return target.has_value();
                } else if constexpr (std::is_same_v<Value, int64_t>) {
                    const std::optional<int64_t> parsed =
                        parseInteger(text, option.min, option.max);
                    if (parsed) target = *parsed;
                    return parsed.has_value();
                } else if constexpr (std::is_same_v<Value, double>) {
                    const std::optional<double> parsed = parseReal(text, option.min, option.max);
                    if (parsed) target = *parsed;
                    return parsed.has_value();
                } else if constexpr (std::is_same_v<Value, PictureSize>) {
                    return parsePictureSize(text, target);
                } else {
                    return false;  // a flag takes no value
                }
            },
            option.target);
    }
    static std::string badValue(const Option<Values>& option, const std::string& name,
                                const std::string& text) {
        std::string message = name + " cannot be \"" + text + "\"";
        if (!option.help.empty()) message += " (" + std::string(option.help) + ")";
        return message;
    }
};

}  // namespace glimmora::tools
