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
    const char* usage;
};

const Command kCommands[] = {
    {"gradient", glimmora::render::runGradient,
     "gradient --style S --color1 C --color2 C --size WxH -o OUT.png"},
    {"compose", glimmora::render::runCompose,
     "compose FILE --item N --size WxH [--seed S] -o OUT.png"},
    {"effect", glimmora::render::runEffect,
     "effect NUMBER --size WxH --steps N --out DIR [--old A.png] [--new B.png] [--sheet OUT.png]"},
    {"show", glimmora::render::runShow,
     "show FILE --size WxH (--out DIR | --video OUT.mp4|OUT.webm) [--seconds S] [--seed N] "
     "[--fps R]"},
    {"config", glimmora::render::runConfig, "config FILE -o OUT.png [--page N] [--size WxH]"},
};

void printUsage(std::FILE* to) {
    std::fprintf(to, "usage:\n");
    for (const Command& command : kCommands)
        std::fprintf(to, "  glimmora-render %s\n", command.usage);
    std::fprintf(to, "  glimmora-render --help | --version\n");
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
    if (argc < 3 || std::strcmp(argv[1], "show") != 0 || glimmora::restrictionTurnedOff())
        return false;
    namespace fs = std::filesystem;
    glimmora::RunFiles files;
    files.packageFile = argv[2];
    std::error_code ignored;
    for (int i = 3; i + 1 < argc; ++i) {
        const fs::path value = fs::absolute(argv[i + 1], ignored);
        if (std::strcmp(argv[i], "--out") == 0) {
            fs::create_directories(value, ignored);
            files.outputFolders.push_back(value.string());
        } else if (std::strcmp(argv[i], "--video") == 0) {
            files.outputFolders.push_back(value.parent_path().string());
        }
    }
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
        printUsage(stdout);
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
