// Transitions on three outputs of a private headless sway, as the show plays
// them: 1920x1080 at scale 1, 2560x1440 at scale 2 and 1280x720 at scale 1.5.
// The real player shows four solid-colour pictures (one second each, speed
// 10, a slide, an ellipse, a zoom and a crossfade in turn), so every
// screenshot of an output either shows one picture whole or a transition on
// its way. Each output is photographed (grim) over and over; a transition's
// time on an output is how long its screenshots show no whole picture. A
// transition counts as held when that time passes twice its plan (its steps
// times the frame delay) plus one round of screenshots: the round is the
// resolution of the watch, and a busy machine makes steps late, not still.
// Prints, per run and output, the transitions seen and the longest one
// against its plan; the exit status is 1 when any transition was held.
//
// sway runs without direct scan-out of full-screen windows (-D noscanout):
// sway 1.7 to 1.9 remember whether the last output they repainted was scanned
// out in one flag for all outputs, so when a screenshot makes an output that
// was scanned out compose again while an output that cannot be scanned out
// (the one at scale 1.5) repainted last, the output is not damaged whole and
// shows the last frame it composed, often one of a transition long gone. The
// screenshots themselves cause that (see docs/sway-scan-out.md); --scan-out
// keeps sway's default to see it.
//
//   bench_qt_three_outputs_sway [--scan-out] BUILD-FOLDER [RUNS, default 20]
//                               [SECONDS per run, default 20]
//   (bench/three_outputs_sway.sh)

#include <sys/stat.h>
#include <unistd.h>

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/run_command.h"
#include "tests/support/sway_session.h"
#include "tests/support/temp_dir.h"
#include "trans/effect_catalogue.h"

namespace glimmora {
namespace {

using Wall = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr uint32_t kColours[] = {0xD02020, 0x20B040, 0x2040D0, 0xE0C020};
constexpr int kFrameDelay = 9;

struct Output {
    const char* name;
    const char* mode;
    double scale;
};
constexpr Output kOutputs[] = {
    {"HEADLESS-1", "1920x1080", 1.0},
    {"HEADLESS-2", "2560x1440", 2.0},
    {"HEADLESS-3", "1280x720", 1.5},
};

bool near(uint32_t a, uint32_t b) {
    for (int shift : {0, 8, 16})
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 6) return false;
    return true;
}

// True when the screenshot shows one of the pictures whole (nine points over it).
bool wholePicture(const QImage& shot) {
    if (shot.isNull()) return false;
    for (const uint32_t colour : kColours) {
        bool all = true;
        for (const double fy : {0.1, 0.5, 0.9})
            for (const double fx : {0.1, 0.5, 0.9})
                all = all &&
                      near(shot.pixel(int(fx * (shot.width() - 1)), int(fy * (shot.height() - 1))) &
                               0xFFFFFF,
                           colour);
        if (all) return true;
    }
    return false;
}

void writeText(const std::string& path, const std::string& text) {
    FILE* file = std::fopen(path.c_str(), "w");
    if (!file) return;
    std::fputs(text.c_str(), file);
    std::fclose(file);
}

std::string buildSaver(const std::string& build, const test::TempDir& dir) {
    std::string manifest =
        "SaverName = \"Three Outputs\"\nDisplayOrder = 0\nStretch = 1\nSeconds = 1\n"
        "BackColor1 = 0\nBackColor2 = 0\nEffectSpeed = 10\nEffect = [5, 71, 103, 115]\n"
        "ExitMouseMove = false\nExitMouseButton = false\nExitKeyboard = false\nExitESC = true\n";
    for (size_t i = 0; i < std::size(kColours); ++i) {
        QImage picture(160, 120, QImage::Format_RGB32);
        picture.fill(QColor::fromRgb(kColours[i]));
        const std::string name = "item" + std::to_string(i) + ".png";
        picture.save(QString::fromStdString(dir.file(name)));
        manifest += "[[item]]\nfile = \"" + name + "\"\n";
    }
    writeText(dir.file("show.toml"), manifest);
    const std::string saver = dir.file("saver");
    const test::CommandResult built =
        test::runCommand(build + "/glimmora-pack build " + dir.file("show.toml") + " -o " + saver +
                         " --engine " + build + "/glimmora");
    if (built.status != 0) {
        std::fprintf(stderr, "glimmora-pack: %s\n", built.err.c_str());
        return {};
    }
    return saver;
}

// The longest time an output showed no whole picture, and how many such spells.
struct Watch {
    double longest = 0;
    int transitions = 0;
};

}  // namespace
}  // namespace glimmora

int main(int argc, char** argv) {
    using namespace glimmora;
    std::vector<std::string> args;
    bool scanOut = false;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--scan-out")
            scanOut = true;
        else
            args.push_back(argv[i]);
    }
    if (args.empty()) {
        std::fprintf(stderr, "usage: %s [--scan-out] BUILD-FOLDER [RUNS] [SECONDS]\n", argv[0]);
        return 2;
    }
    const std::string build = args[0];
    const int runs = args.size() > 1 ? std::max(1, std::atoi(args[1].c_str())) : 20;
    const int seconds = args.size() > 2 ? std::max(5, std::atoi(args[2].c_str())) : 20;
    const std::vector<std::string> swayOptions =
        scanOut ? std::vector<std::string>{} : std::vector<std::string>{"-D", "noscanout"};
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    if (!test::SwaySession::installed() || access("/usr/bin/grim", X_OK) != 0) {
        std::fprintf(stderr, "needs sway and grim\n");
        return 1;
    }
    test::TempDir dir;
    chmod(dir.path().c_str(), 0755);
    const std::string saver = buildSaver(build, dir);
    if (saver.empty()) return 1;

    std::vector<std::string> modes;
    std::string config;
    for (const Output& output : kOutputs) {
        modes.push_back(output.mode);
        config +=
            "output " + std::string(output.name) + " scale " + std::to_string(output.scale) + "\n";
    }
    int held = 0;
    for (int run = 1; run <= runs; ++run) {
        test::SwaySession sway(modes, config, swayOptions);
        if (!sway.ready()) {
            std::fprintf(stderr, "no headless sway: %s\n", sway.why().c_str());
            return 1;
        }
        std::filesystem::create_directory(dir.file("runtime"));
        chmod(dir.file("runtime").c_str(), 0700);
        std::map<std::string, std::string> environment = sway.clientEnvironment();
        environment.insert({{"XDG_RUNTIME_DIR", dir.file("runtime")},
                            {"XDG_CONFIG_HOME", dir.file("config")},
                            {"PATH", "/usr/bin:/bin"},
                            {"DBUS_SESSION_BUS_ADDRESS", "disabled:"},
                            {"ASAN_OPTIONS", "detect_leaks=0"}});
        test::ChildProcess player(saver, {"/s"}, environment, dir.file("player.out"),
                                  dir.file("player.err"));
        std::vector<Watch> watches(std::size(kOutputs));
        std::vector<std::optional<Wall::time_point>> since(std::size(kOutputs));
        double round = 0;  // the longest round of screenshots
        const Wall::time_point end = Wall::now() + std::chrono::seconds(seconds);
        // The first picture of a run needs no transition: watching starts once
        // every output shows one, or after three seconds.
        bool started = false;
        const Wall::time_point startBy = Wall::now() + 3s;
        std::vector<bool> pictureSeen(std::size(kOutputs), false);
        while (Wall::now() < end && player.running()) {
            const Wall::time_point roundStart = Wall::now();
            bool allWhole = true;
            for (size_t i = 0; i < std::size(kOutputs); ++i) {
                const std::string file = dir.file("shot.ppm");
                sway.run("grim -t ppm -o " + std::string(kOutputs[i].name) + " " + file);
                const bool whole = wholePicture(QImage(QString::fromStdString(file)));
                allWhole = allWhole && whole;
                pictureSeen[i] = pictureSeen[i] || whole;
                if (!started) continue;
                const Wall::time_point now = Wall::now();
                if (!whole && !since[i]) since[i] = now;
                if (whole && since[i]) {
                    const double spell = std::chrono::duration<double>(now - *since[i]).count();
                    watches[i].longest = std::max(watches[i].longest, spell);
                    ++watches[i].transitions;
                    since[i].reset();
                }
            }
            started = started || allWhole || Wall::now() > startBy;
            round =
                std::max(round, std::chrono::duration<double>(Wall::now() - roundStart).count());
        }
        const bool ended = !player.running();
        player.kill();
        std::printf("run %2d:", run);
        if (ended)
            std::printf(" the player ended early:\n%s",
                        test::runCommand("cat " + dir.file("player.err")).out.c_str());
        for (size_t i = 0; i < std::size(kOutputs); ++i) {
            const Output& output = kOutputs[i];
            // Still in a transition when the watch ended: as long as it lasted so far.
            if (since[i])
                watches[i].longest =
                    std::max(watches[i].longest,
                             std::chrono::duration<double>(Wall::now() - *since[i]).count());
            const int logicalWidth = int(std::atoi(output.mode) / output.scale + 0.5);
            const double plan = StepsForSpeed(logicalWidth, 10) * kFrameDelay / 1000.0;
            // An output that never showed a picture is held all run long.
            const bool wasHeld = !pictureSeen[i] || watches[i].longest > 2 * plan + round;
            held += wasHeld;
            std::printf("  %s %d transitions, longest %.2f s (plan %.2f s)%s%s", output.name,
                        watches[i].transitions, watches[i].longest, plan,
                        pictureSeen[i] ? "" : " no picture", wasHeld ? " HELD" : "");
        }
        std::printf("  (a round of screenshots: up to %.2f s)\n", round);
        std::fflush(stdout);
    }
    std::printf("%d held transitions in %d runs (sway %s)\n", held, runs,
                scanOut ? "with direct scan-out" : "-D noscanout");
    return held == 0 ? 0 : 1;
}
