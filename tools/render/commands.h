#pragma once
// The commands of glimmora-render, one per source file. Each takes the
// arguments after its own name and returns the process exit status; each
// describes its command line from the option table that parses it.

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "tools/common/command_options.h"

namespace glimmora::render {

using Arguments = std::vector<std::string>;

int runGradient(const Arguments& arguments);  // render_gradient.cpp
int runCompose(const Arguments& arguments);   // render_compose.cpp
int runEffect(const Arguments& arguments);    // render_effect.cpp
int runShow(const Arguments& arguments);      // render_show.cpp
int runConfig(const Arguments& arguments);    // render_config.cpp

tools::CommandHelp gradientHelp();
tools::CommandHelp composeHelp();
tools::CommandHelp effectHelp();
tools::CommandHelp showHelp();
tools::CommandHelp configHelp();

// What a show reads (its package) and writes (--out DIR or --video FILE),
// read by the show's own table; nothing when the command line is not one the
// show runs.
struct ShowFiles {
    std::string package, out, video;
};
std::optional<ShowFiles> showFiles(const Arguments& arguments);

// Parses a command's arguments by its table. Nothing when the command goes
// on; else the exit status, with --help answered on stdout or the problem and
// the command's usage on stderr (exit status 2).
template <class Values>
std::optional<int> parseCommandLine(const tools::CommandTable<Values>& table,
                                    const Arguments& arguments, Values& values) {
    const tools::Problem problem = table.parse(arguments, values);
    if (!problem) return std::nullopt;
    if (problem.kind == tools::ProblemKind::HelpWanted) {
        std::fputs(table.help().c_str(), stdout);
        return 0;
    }
    std::fprintf(stderr, "glimmora-render %s: %s\nusage:\n%s", std::string(table.command).c_str(),
                 problem.message.c_str(), table.usageLine().c_str());
    return 2;
}

}  // namespace glimmora::render
