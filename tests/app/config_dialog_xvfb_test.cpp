// The configuration dialog of a real saver on a private virtual X server,
// driven by the keyboard as a user would (mnemonics, Tab, Ctrl+Tab between
// pages): a value changed on every page, Esc closes and stores, the settings
// file holds every value, and a full-screen run afterwards follows the stored
// exit conditions. Enter presses the focused button, in the dialog and in its
// playlist editor, and anywhere else closes the window it was typed in.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QColor>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <thread>

#include "settings/custom_playlist.h"
#include "settings/file_settings_store.h"
#include "tests/support/child_process.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"
#include "tests/support/xvfb_server.h"
#include "tests/support/xwd.h"

namespace glimmora::test {
namespace {

using namespace std::chrono_literals;

const std::string kPlayer = std::string(GLIMMORA_BINARY_DIR) + "/glimmora";
const std::string kPack = std::string(GLIMMORA_BINARY_DIR) + "/glimmora-pack";
constexpr uint32_t kItemColour = 0x20B040;
const char* const kSaverName = "Dialog Xvfb";

void writeText(const std::string& path, const std::string& text) {
    writeBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout,
               std::chrono::milliseconds pause = 0ms) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(pause);
    }
    return true;
}

bool near(uint32_t a, uint32_t b) {
    for (int shift : {0, 8, 16})
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 6) return false;
    return true;
}

TEST(ConfigDialogOnXvfb, KeyboardChangesAreStoredAndUsedByTheNextShow) {
    if (!XvfbServer::installed()) GTEST_SKIP() << "Xvfb is not installed";
    XvfbServer xvfb("800x600x24");
    ASSERT_FALSE(xvfb.display().empty()) << "Xvfb did not start";
    TempDir dir;
    for (const char* folder : {"runtime", "config", "show"})
        std::filesystem::create_directory(dir.file(folder));
    chmod(dir.file("runtime").c_str(), 0700);

    QImage picture(160, 120, QImage::Format_RGB32);
    picture.fill(QColor::fromRgb(kItemColour));
    ASSERT_TRUE(picture.save(QString::fromStdString(dir.file("show/item.png")), "PNG"));
    // The translation gives "Select All" a mnemonic, so the keyboard reaches it.
    writeText(dir.file("show/show.toml"),
              std::string("SaverName = \"") + kSaverName +
                  "\"\nSeconds = 5\nStretch = 1\nDisplayOrder = 0\nEffectSpeed = 4\n"
                  "Effect = [3]\nBackColor1 = 0\nBackColor2 = 0\n"
                  "TranslationTable = \"Screen Saver\\r\\nSelect All=Select &All\\r\\n"
                  "Selection=&Selection\\r\\n\"\n"
                  "[[item]]\nfile = \"item.png\"\n");
    const std::string saver = dir.file("saver");
    const auto built = runCommand(kPack + " build " + dir.file("show/show.toml") + " -o " + saver +
                                  " --engine " + kPlayer);
    ASSERT_EQ(built.status, 0) << built.err;

    const std::map<std::string, std::string> environment = {
        {"DISPLAY", xvfb.display()},
        {"QT_QPA_PLATFORM", "xcb"},
        {"WAYLAND_DISPLAY", ""},
        {"XDG_RUNTIME_DIR", dir.file("runtime")},
        {"XDG_CONFIG_HOME", dir.file("config")},
        {"DBUS_SESSION_BUS_ADDRESS", "disabled:"},
        {"NO_AT_BRIDGE", "1"},
    };
    const auto xdotool = [&](const std::string& arguments) {
        const auto result = runCommand("DISPLAY=" + xvfb.display() + " xdotool " + arguments);
        EXPECT_EQ(result.status, 0) << "xdotool " << arguments << ": " << result.err;
    };

    auto dialog = std::make_unique<ChildProcess>(saver, std::vector<std::string>{"/c"}, environment,
                                                 dir.file("out"), dir.file("err"));
    xdotool(std::string("search --sync --onlyvisible --name '") + kSaverName +
            "' windowfocus --sync");
    std::this_thread::sleep_for(300ms);
    const auto keys = [&](std::initializer_list<const char*> presses) {
        for (const char* press : presses) {
            xdotool(std::string("key ") + press);
            std::this_thread::sleep_for(100ms);
        }
    };
    const auto screenshot = [&] {
        const std::string file = dir.file("screen.xwd");
        runCommand("xwd -display " + xvfb.display() + " -root -silent -out " + file);
        return parseXwd(readBytes(file));
    };
    // General: Random. Position: Do not change size. Effects: Select All.
    keys({"alt+r", "ctrl+Tab", "alt+d", "ctrl+Tab", "alt+a"});

    // The effect preview on screen: find picture B, the one it starts with.
    const QImage a(QStringLiteral(GLIMMORA_SOURCE_DIR "/ui/resources/preview-a.png"));
    const QImage b(QStringLiteral(GLIMMORA_SOURCE_DIR "/ui/resources/preview-b.png"));
    const auto showsAt = [](const RgbPicture& screen, const QImage& picture, int left, int top) {
        for (int y = 0; y < picture.height(); y += 4)
            for (int x = 0; x < picture.width(); x += 4)
                if (!near(screen.at(left + x, top + y), picture.pixel(x, y) & 0xFFFFFF))
                    return false;
        return true;
    };
    int left = -1, top = -1;
    const RgbPicture start = screenshot();
    for (int y = 0; left < 0 && y + b.height() <= start.height; ++y)
        for (int x = 0; x + b.width() <= start.width; ++x)
            if (near(start.at(x, y), b.pixel(0, 0) & 0xFFFFFF) && showsAt(start, b, x, y)) {
                left = x, top = y;
                break;
            }
    ASSERT_GE(left, 0) << "the preview surface does not show picture B";
    // Alt+S puts the focus on the effect list; each Down selects the next effect
    // and plays it, from the picture shown to the other one. A screenshot takes
    // a good part of a preview's third of a second, so on a busy machine one
    // preview may pass with a single screenshot of it (a sanitizer build beside
    // another window test often does); up to twelve are watched for one that
    // is caught twice between its two pictures.
    keys({"alt+s"});
    int mostBetween = 0;
    bool towardsA = true;
    for (int preview = 0; preview < 12 && mostBetween < 2; ++preview, towardsA = !towardsA) {
        xdotool("key Down");
        const QImage& target = towardsA ? a : b;
        const QImage& origin = towardsA ? b : a;
        int between = 0;
        EXPECT_TRUE(waitUntil(
            [&] {
                const RgbPicture screen = screenshot();
                if (showsAt(screen, target, left, top)) return true;
                if (!showsAt(screen, origin, left, top)) ++between;
                return false;
            },
            10s))
            << "preview " << preview << " did not end on the other picture";
        mostBetween = std::max(mostBetween, between);
    }
    EXPECT_GE(mostBetween, 2) << "no preview was caught twice between its two pictures";

    // Sound: Mute. Behavior: Keyboard and ESC off. Then Esc closes the dialog.
    keys({"ctrl+Tab", "alt+m", "ctrl+Tab", "alt+k", "alt+e", "Escape"});
    ASSERT_EQ(dialog->waitForExit(30s), std::optional<int>(0))
        << "the dialog did not close: " << readBytes(dir.file("err")).size();

    FileSettingsStore store(dir.file("config"));
    const auto stored = store.values(settingsKey(kSaverName));
    ASSERT_TRUE(stored.has_value()) << "no settings were written";
    std::string all(120, '\0');
    for (size_t i = 0; i < all.size(); ++i) all[i] = char(i + 1);
    const std::map<std::string, SettingValue> expected = {
        {"Seconds", SettingValue::integer(5)},
        {"Stretch", SettingValue::integer(2)},
        {"DisplayOrder", SettingValue::integer(1)},
        {"DesktopStart", SettingValue::integer(0)},
        {"Loop", SettingValue::integer(1)},
        {"Mute", SettingValue::integer(1)},
        {"ShuffleMelody", SettingValue::integer(0)},
        {"Effect", SettingValue::string(all)},
        {"EffectSpeed", SettingValue::integer(4)},
        {"PlayOneRandom", SettingValue::integer(0)},
        {"ExitMouseMove", SettingValue::integer(1)},
        {"ExitMouseButton", SettingValue::integer(1)},
        {"ExitKeyboard", SettingValue::integer(0)},
        {"ExitESC", SettingValue::integer(0)},
        {"UseCustomPlaylist", SettingValue::integer(1)},  // the package has no melodies
        {"DisableTwoMonitors", SettingValue::integer(0)},
    };
    EXPECT_EQ(*stored, expected);

    // The show: the picture at its own size in the middle ("Do not change
    // size"); ESC no longer ends it, a mouse move does.
    xdotool("mousemove 400 300");
    auto show = std::make_unique<ChildProcess>(saver, std::vector<std::string>{"/s"}, environment,
                                               dir.file("out"), dir.file("err"));
    ASSERT_TRUE(waitUntil(
        [&] {
            const RgbPicture screen = screenshot();
            return !screen.empty() && near(screen.at(400, 300), kItemColour) &&
                   !near(screen.at(20, 20), kItemColour);
        },
        30s, 50ms))
        << "the picture did not appear at its own size";
    xdotool("key Escape");
    std::this_thread::sleep_for(1500ms);
    EXPECT_TRUE(show->running()) << "ESC ended the run although it was turned off";
    xdotool("mousemove 20 20");
    EXPECT_EQ(show->waitForExit(30s), std::optional<int>(0));
    show->kill();
    dialog->kill();
}

// A package file (no player before the package) in the configuration dialog
// of the installed player: the choice is stored under the package's SaverName.
TEST(ConfigDialogOnXvfb, PackageFileSettingsAreStoredUnderItsSaverName) {
    if (!XvfbServer::installed()) GTEST_SKIP() << "Xvfb is not installed";
    XvfbServer xvfb("800x600x24");
    ASSERT_FALSE(xvfb.display().empty()) << "Xvfb did not start";
    TempDir dir;
    for (const char* folder : {"runtime", "config", "Shared Show"})
        std::filesystem::create_directory(dir.file(folder));
    chmod(dir.file("runtime").c_str(), 0700);
    QImage picture(160, 120, QImage::Format_RGB32);
    picture.fill(QColor::fromRgb(kItemColour));
    ASSERT_TRUE(picture.save(QString::fromStdString(dir.file("Shared Show/item.png")), "PNG"));
    const std::string file = dir.file("shared.glimmora");
    const auto built = runCommand(kPack + " build '" + dir.file("Shared Show") + "' -o " + file +
                                  " --package-only");
    ASSERT_EQ(built.status, 0) << built.err;

    const std::map<std::string, std::string> environment = {
        {"DISPLAY", xvfb.display()},
        {"QT_QPA_PLATFORM", "xcb"},
        {"WAYLAND_DISPLAY", ""},
        {"XDG_RUNTIME_DIR", dir.file("runtime")},
        {"XDG_CONFIG_HOME", dir.file("config")},
        {"DBUS_SESSION_BUS_ADDRESS", "disabled:"},
        {"NO_AT_BRIDGE", "1"},
    };
    auto dialog =
        std::make_unique<ChildProcess>(kPlayer, std::vector<std::string>{"/c", "--package", file},
                                       environment, dir.file("out"), dir.file("err"));
    const auto xdotool = [&](const std::string& arguments) {
        const auto result = runCommand("DISPLAY=" + xvfb.display() + " xdotool " + arguments);
        EXPECT_EQ(result.status, 0) << "xdotool " << arguments << ": " << result.err;
    };
    xdotool("search --sync --onlyvisible --name 'Shared Show' windowfocus --sync");
    std::this_thread::sleep_for(300ms);
    for (const char* press : {"alt+r", "Escape"}) {
        xdotool(std::string("key ") + press);
        std::this_thread::sleep_for(100ms);
    }
    ASSERT_EQ(dialog->waitForExit(30s), std::optional<int>(0));
    FileSettingsStore store(dir.file("config"));
    const auto stored = store.values(settingsKey("Shared Show"));
    ASSERT_TRUE(stored.has_value()) << "nothing stored under the package's SaverName";
    EXPECT_EQ(stored->at("DisplayOrder"), SettingValue::integer(1));
    dialog->kill();
}

// Enter by the keyboard: on a focused button it presses that button (About,
// Edit My Playlist..., the editor's Down and Play), in the spin box or the
// editor's list it presses the window's Close.
TEST(ConfigDialogOnXvfb, EnterPressesTheFocusedButtonAndElsewhereClose) {
    if (!XvfbServer::installed()) GTEST_SKIP() << "Xvfb is not installed";
    XvfbServer xvfb("800x600x24");
    ASSERT_FALSE(xvfb.display().empty()) << "Xvfb did not start";
    TempDir dir;
    for (const char* folder : {"runtime", "config", "show"})
        std::filesystem::create_directory(dir.file(folder));
    chmod(dir.file("runtime").c_str(), 0700);
    const char* const saverName = "Enter Xvfb";

    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(QColor::fromRgb(kItemColour));
    ASSERT_TRUE(picture.save(QString::fromStdString(dir.file("show/item.png")), "PNG"));
    writeText(dir.file("show/show.toml"), std::string("SaverName = \"") + saverName +
                                              "\"\nCustomPlaylistAllowed = true\n"
                                              "[[item]]\nfile = \"item.png\"\n");
    const std::string saver = dir.file("saver");
    const auto built = runCommand(kPack + " build " + dir.file("show/show.toml") + " -o " + saver +
                                  " --engine " + kPlayer);
    ASSERT_EQ(built.status, 0) << built.err;
    // Files that are not there: Play on them shows a message box.
    const std::string a = dir.file("a.mid"), b = dir.file("b.mid"), c = dir.file("c.mid");
    FileSettingsStore store(dir.file("config"));
    ASSERT_TRUE(SaveCustomPlayList(store, saverName, {a, b, c}));

    const std::map<std::string, std::string> environment = {
        {"DISPLAY", xvfb.display()},
        {"QT_QPA_PLATFORM", "xcb"},
        {"WAYLAND_DISPLAY", ""},
        {"XDG_RUNTIME_DIR", dir.file("runtime")},
        {"XDG_CONFIG_HOME", dir.file("config")},
        {"DBUS_SESSION_BUS_ADDRESS", "disabled:"},
        {"NO_AT_BRIDGE", "1"},
    };
    const auto xdotool = [&](const std::string& arguments) {
        const auto result = runCommand("DISPLAY=" + xvfb.display() + " xdotool " + arguments);
        EXPECT_EQ(result.status, 0) << "xdotool " << arguments << ": " << result.err;
    };
    const auto keys = [&](std::initializer_list<const char*> presses) {
        for (const char* press : presses) {
            xdotool(std::string("key ") + press);
            std::this_thread::sleep_for(150ms);
        }
    };
    // The number of visible windows whose title is title, alone or followed by
    // the application's name ("My Playlist — Enter Xvfb").
    const auto windowsNamed = [&](const std::string& title) {
        const auto found = runCommand("DISPLAY=" + xvfb.display() +
                                      " xdotool search --onlyvisible --name '^" + title + "( |$)'");
        return int(std::count(found.out.begin(), found.out.end(), '\n'));
    };
    const auto shows = [&](const std::string& title, int count) {
        return waitUntil([&] { return windowsNamed(title) == count; }, 10s, 50ms);
    };

    // Without a window manager nobody gives the keyboard back to a window when
    // the window above it closes; the test does.
    const auto focusWindow = [&](const std::string& title) {
        xdotool("search --sync --onlyvisible --name '^" + title + "( |$)' windowfocus --sync");
        std::this_thread::sleep_for(300ms);
    };

    auto dialog = std::make_unique<ChildProcess>(saver, std::vector<std::string>{"/c"}, environment,
                                                 dir.file("out"), dir.file("err"));
    focusWindow(saverName);

    // The focus starts on the page tabs; Tab reaches About.
    keys({"Tab", "Return"});
    ASSERT_TRUE(shows("About", 1)) << "Enter on About did not open the About window";
    EXPECT_TRUE(dialog->running()) << "Enter on About ended the dialog";
    keys({"Escape"});
    ASSERT_TRUE(shows("About", 0));
    focusWindow(saverName);

    // The Sound page (the focus goes to Mute), then Tab past the playlist
    // choice to "Edit My Playlist...".
    keys({"alt+d", "ctrl+Tab", "ctrl+Tab", "ctrl+Tab", "Tab", "Tab", "Return"});
    ASSERT_TRUE(shows("My Playlist", 1)) << "Enter on Edit My Playlist... did not open the editor";
    EXPECT_TRUE(dialog->running());
    focusWindow("My Playlist");

    // The focus starts in the list on the first entry; Tab walks Add, Remove,
    // Remove All, Up, Down, Play, Stop, Close and back to the list.
    keys({"Tab", "Tab", "Tab", "Tab", "Tab", "Return", "Return"});
    EXPECT_EQ(windowsNamed("My Playlist"), 1) << "Enter on Down closed the editor";
    keys({"Tab", "Return"});
    EXPECT_TRUE(shows(saverName, 2)) << "Enter on Play showed no message for a missing file";
    EXPECT_EQ(windowsNamed("My Playlist"), 1) << "Enter on Play closed the editor";
    keys({"Return"});
    ASSERT_TRUE(shows(saverName, 1));
    focusWindow("My Playlist");
    keys({"Tab", "Tab", "Tab", "Return"});
    ASSERT_TRUE(shows("My Playlist", 0)) << "Enter in the list did not close the editor";
    EXPECT_EQ(readPlaylist(store, saverName), (std::vector<std::string>{b, c, a}));
    EXPECT_TRUE(dialog->running()) << "closing the editor ended the dialog";
    focusWindow(saverName);

    // Back on the General page, Enter in the spin box closes the dialog and stores.
    keys({"ctrl+Tab", "ctrl+Tab", "alt+d", "ctrl+a", "1", "7", "Return"});
    ASSERT_EQ(dialog->waitForExit(30s), std::optional<int>(0)) << "Enter in the spin box";
    EXPECT_EQ(store.value(settingsKey(saverName), "Seconds"), SettingValue::integer(17));
    dialog->kill();
}

}  // namespace
}  // namespace glimmora::test
