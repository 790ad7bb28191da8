// glimmora-idle with the real player on a headless sway: a saver with an exit
// banner (the demo's), input ends its show and the banner comes up, and the
// next idle period starts the next show all the same, ending the last one's
// banner. The watcher hears of idle through sway's own idle protocol.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "tests/idle/watcher_state.h"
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

// The name of the window that has the keyboard, from sway's tree.
std::string focusedWindow(const SwaySession& sway) {
    const std::function<std::string(const QJsonObject&)> find =
        [&](const QJsonObject& node) -> std::string {
        if (node.value("focused").toBool() && node.value("type").toString() != "workspace" &&
            node.value("type").toString() != "output" && node.value("type").toString() != "root")
            return node.value("name").toString().toStdString();
        for (const char* children : {"nodes", "floating_nodes"})
            for (const QJsonValue& child : node.value(children).toArray())
                if (const std::string name = find(child.toObject()); !name.empty()) return name;
        return {};
    };
    const std::string tree = sway.run("swaymsg -t get_tree").out;
    return find(QJsonDocument::fromJson(QByteArray::fromStdString(tree)).object());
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
    std::ofstream(dir.file("show.toml")) << bannerSaverManifest("Idle Banner");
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
    ChildProcess watcher(kBinaries + "/glimmora-idle", {"--saver", saver, "--after", "5s"},
                         environment, dir.file("watcher.out"), dir.file("watcher.err"));
    std::string first;
    ASSERT_TRUE(waitUntil(
        [&] {
            first = watcherStateValue(runtime, "show-pid");
            return watcherStateValue(runtime, "state") == "showing" && !first.empty();
        },
        20s))
        << fileText(dir.file("watcher.err"));
    // The show's window is up and has the keyboard; a key ends the show.
    ASSERT_TRUE(waitUntil([&] { return focusedWindow(sway) == "Idle Banner"; }, 20s))
        << fileText(dir.file("watcher.err"));
    std::this_thread::sleep_for(1s);
    const auto ended = Clock::now();
    ASSERT_EQ(input.send("key x"), "ok");

    // The show is over while its process lives on with the banner.
    ASSERT_TRUE(waitUntil([&] { return watcherStateValue(runtime, "banner-pid") == first; }, 20s))
        << "state:\n"
        << fileText(runtime + "/glimmora-idle.state") << "watcher:\n"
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
            second = watcherStateValue(runtime, "show-pid");
            return !second.empty() && second != first;
        },
        20s))
        << "no show after the next idle: " << fileText(dir.file("watcher.err"));
    EXPECT_GE(std::chrono::duration<double>(Clock::now() - ended).count(), 4.8);
    EXPECT_TRUE(waitUntil([&] { return !processExists(first); }, 10s))
        << "the first show's process outlived the next show's start";
}

}  // namespace
}  // namespace glimmora::test
