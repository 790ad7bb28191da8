// glimmora-idle with the real player on a headless sway: a saver with an exit
// banner (the demo's), input ends its show and the banner comes up, and the
// next idle period starts the next show all the same, ending the last one's
// banner. The watcher hears of idle through sway's own idle protocol.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "tests/support/child_process.h"
#include "tests/support/run_command.h"
#include "tests/support/sway_session.h"
#include "tests/support/temp_dir.h"
#include "tests/support/virtual_input.h"
#include "tests/support/wait_until.h"

namespace glimmora::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const std::string kBinaries = GLIMMORA_BINARY_DIR;

std::string fileText(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The watcher's state file: one "key=value" per line.
std::map<std::string, std::string> watcherState(const std::string& runtime) {
    std::map<std::string, std::string> state;
    std::istringstream lines(fileText(runtime + "/glimmora-idle.state"));
    for (std::string line; std::getline(lines, line);)
        if (const size_t equals = line.find('='); equals != std::string::npos)
            state.emplace(line.substr(0, equals), line.substr(equals + 1));
    return state;
}

std::string stateValue(const std::string& runtime, const std::string& key) {
    const auto state = watcherState(runtime);
    const auto found = state.find(key);
    return found == state.end() ? std::string() : found->second;
}

bool processExists(const std::string& pid) {
    return !pid.empty() && access(("/proc/" + pid).c_str(), F_OK) == 0;
}

TEST(IdleOnSway, AnExitBannerNeverHoldsTheNextShowBack) {
    if (!SwaySession::installed()) GTEST_SKIP() << "sway is not installed";
    SwaySession sway;
    if (!sway.ready()) {
        if (sway.why().starts_with("cannot")) GTEST_SKIP() << sway.why();
        FAIL() << sway.why();
    }
    TempDir dir;
    const std::string runtime = dir.file("runtime");
    std::filesystem::create_directory(runtime);
    chmod(runtime.c_str(), 0700);
    std::ofstream(dir.file("show.toml"))
        << "SaverName = \"Idle Banner\"\nSeconds = 30\nExitKeyboard = true\nexit_banner = \""
        << GLIMMORA_SOURCE_DIR << "/demo/exit-banner.png\"\n[[item]]\nfile = \""
        << GLIMMORA_SOURCE_DIR << "/demo/pictures/dusk.jpg\"\n";
    const std::string saver = dir.file("saver");
    const auto built = runCommand(kBinaries + "/glimmora-pack build " + dir.file("show.toml") +
                                  " -o " + saver + " --engine " + kBinaries + "/glimmora");
    ASSERT_EQ(built.status, 0) << built.err;
    // The keyboard exists before any window: one that comes later gives
    // windows only key releases.
    VirtualInput input(GLIMMORA_VIRTUAL_INPUT, sway.display());
    ASSERT_TRUE(input.ready());

    std::map<std::string, std::string> environment = sway.clientEnvironment();
    environment.insert({{"XDG_RUNTIME_DIR", runtime},
                        {"XDG_CONFIG_HOME", dir.file("config")},
                        {"XDG_DATA_HOME", dir.file("data")},
                        {"DBUS_SESSION_BUS_ADDRESS", "disabled:"},
                        {"NO_AT_BRIDGE", "1"}});
    ChildProcess watcher(kBinaries + "/glimmora-idle", {"--saver", saver, "--after", "3s"},
                         environment, dir.file("watcher.out"), dir.file("watcher.err"));
    std::string first;
    ASSERT_TRUE(waitUntil(
        [&] {
            first = stateValue(runtime, "show-pid");
            return stateValue(runtime, "state") == "showing" && !first.empty();
        },
        20s))
        << fileText(dir.file("watcher.err"));
    std::this_thread::sleep_for(3s);  // the show is up and reads input
    const auto ended = Clock::now();
    ASSERT_EQ(input.send("key x"), "ok");

    // The show is over; its process shows the banner, on the output.
    ASSERT_TRUE(waitUntil(
        [&] {
            return stateValue(runtime, "banner-pid") == first &&
                   stateValue(runtime, "show-pid").empty();
        },
        10s))
        << fileText(dir.file("watcher.err"));
    EXPECT_TRUE(processExists(first));
    EXPECT_TRUE(waitUntil(
        [&] {
            return sway.run("swaymsg -t get_tree").out.find("\"name\": \"Exit Banner") !=
                   std::string::npos;
        },
        10s))
        << "no exit banner on the output";

    // One delay later the next show starts, and the banner's process ends.
    std::string second;
    ASSERT_TRUE(waitUntil(
        [&] {
            second = stateValue(runtime, "show-pid");
            return !second.empty() && second != first;
        },
        15s))
        << "no show after the next idle: " << fileText(dir.file("watcher.err"));
    EXPECT_GE(std::chrono::duration<double>(Clock::now() - ended).count(), 2.8);
    EXPECT_TRUE(waitUntil([&] { return !processExists(first); }, 10s))
        << "the first show's process outlived the next show's start";
}

}  // namespace
}  // namespace glimmora::test
