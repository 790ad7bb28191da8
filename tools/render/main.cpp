// glimmora-render: runs the player's engine on an off-screen picture under a
// virtual clock and writes PNG files.

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "package/temp_folder.h"
#include "platform/media_registry.h"
#include "platform/run_restriction.h"
#include "tools/render/commands.h"

namespace {

struct Command {
    const char* name;
    int (*run)(const glimmora::render::Arguments&);
    glimmora::tools::CommandHelp (*help)();
};

const Command kCommands[] = {
    {"gradient", glimmora::render::runGradient, glimmora::render::gradientHelp},
    {"compose", glimmora::render::runCompose, glimmora::render::composeHelp},
    {"effect", glimmora::render::runEffect, glimmora::render::effectHelp},
    {"show", glimmora::render::runShow, glimmora::render::showHelp},
    {"config", glimmora::render::runConfig, glimmora::render::configHelp},
};

void printUsage(std::FILE* to) {
    std::fprintf(to, "usage:\n");
    for (const Command& command : kCommands) std::fputs(command.help().usageLine.c_str(), to);
    std::fprintf(to, "  glimmora-render --help | --version\n");
}

// The usage, then each command's summary and options.
void printHelp() {
    printUsage(stdout);
    for (const Command& command : kCommands) {
        const glimmora::tools::CommandHelp help = command.help();
        std::printf("\n%s:\n%s\n%s", command.name, help.summary.c_str(), help.options.c_str());
    }
}

int usage() {
    printUsage(stderr);
    return 2;
}

// `show` plays a package from anywhere, as the player does, and is restricted
// as the player is: its paths while it has one thread (before the toolkit
// starts), its system calls from the toolkit's start on. It reads the package
// and writes only its output folder (--out) or the video's folder (--video).
bool restrictShow(int argc, char** argv) {
    if (argc < 2 || std::strcmp(argv[1], "show") != 0 || glimmora::restrictionTurnedOff())
        return false;
    namespace fs = std::filesystem;
    const std::optional<glimmora::render::ShowFiles> shown =
        glimmora::render::showFiles(glimmora::render::Arguments(argv + 2, argv + argc));
    if (!shown) return false;  // the show refuses its command line before it reads anything
    glimmora::RunFiles files;
    files.packageFile = shown->package;
    std::error_code ignored;
    if (!shown->out.empty()) {
        const fs::path folder = fs::absolute(shown->out, ignored);
        fs::create_directories(folder, ignored);
        files.outputFolders.push_back(folder.string());
    }
    if (!shown->video.empty())
        files.outputFolders.push_back(fs::absolute(shown->video, ignored).parent_path().string());
    try {
        files.privateFolder = fs::path(glimmora::TempFolder()).parent_path().parent_path().string();
        // The video's sound copies (QTemporaryDir) go there too, rather than
        // into the system's temporary folder.
        setenv("TMPDIR", files.privateFolder.c_str(), 1);
    } catch (const std::runtime_error&) {
        // No private folder: the show fails where it would extract.
    }
    glimmora::loadMediaRegistry();
    glimmora::restrictRunPaths(files);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Text, image formats and the dialog's widgets need an application object, never a display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Qt takes its own options (such as -style) out of the arguments it is given,
    // so it gets the program name only and the commands see every argument.
    const bool restricted = restrictShow(argc, argv);
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    if (restricted) glimmora::restrictRunSystemCalls();
    if (argc < 2) return usage();
    if (std::strcmp(argv[1], "--help") == 0) {
        printHelp();
        return 0;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        std::printf("glimmora-render %s\n", GLIMMORA_VERSION);
        return 0;
    }
    for (const Command& command : kCommands) {
        if (std::strcmp(argv[1], command.name) != 0) continue;
        return command.run(glimmora::render::Arguments(argv + 2, argv + argc));
    }
    std::fprintf(stderr, "glimmora-render: unknown command %s\n", argv[1]);
    return usage();
}
