// glimmora-render: runs the player's engine on an off-screen picture under a
// virtual clock and writes PNG files.

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

}  // namespace

int main(int argc, char** argv) {
    // Text, image formats and the dialog's widgets need an application object, never a display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Qt takes its own options (such as -style) out of the arguments it is given,
    // so it gets the program name only and the commands see every argument.
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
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
