/*
 * Checks how recogniseRunMode turns a program name, its arguments and an optional environment
 * string into one StartupRequest. The tests are mostly tables of command lines, compared with the
 * mode, window ids, package file and error text that come back. A refused command line shows as a
 * non-empty error in the request, so accepted and refused input go through the same call. The last
 * test carries a request on into applySettingOverrides, the step that changes settings.
 */
#include "run/run_mode.h"

#include <gtest/gtest.h>

namespace glimmora::test {
namespace {

// One command line and what it must yield. A letter of 0 means no switch letter was taken;
// otherwise it is upper case, however it was typed. An empty parent means no window id was given,
// which differs from an id of 0.
struct Case {
    const char* program;
    std::vector<std::string> arguments;
    RunMode mode;
    char letter;
    std::optional<uint64_t> parent;
};

// An .exe ending, in any case, outranks the arguments: show.ExE with "/p 5" is a presentation with
// letter 0 and no parent. Only the file name's ending counts, so /opt/exe/show still obeys its /s.
// Digits after a colon, as in "/c:1234", do not become the parent window.
TEST(RunMode, FromFileNameAndCommandLine) {
    const std::vector<Case> cases = {
        {"/usr/bin/demo", {}, RunMode::Configuration, 0, {}},
        {"/usr/bin/demo", {"/s"}, RunMode::FullScreen, 'S', {}},
        {"/usr/bin/demo", {"-S"}, RunMode::FullScreen, 'S', {}},
        {"/usr/bin/demo", {"/S:123"}, RunMode::FullScreen, 'S', {}},
        {"/usr/bin/demo", {"/c:1234"}, RunMode::Configuration, 'C', {}},
        {"/usr/bin/demo", {"/x"}, RunMode::Configuration, 'X', {}},
        {"/usr/bin/demo", {"s"}, RunMode::Configuration, 0, {}},
        {"/usr/bin/demo", {"/p", "4194311"}, RunMode::Preview, 'P', 4194311},
        {"/usr/bin/demo", {"/p"}, RunMode::Preview, 'P', {}},
        {"/usr/bin/demo", {"/p", "0x12"}, RunMode::Preview, 'P', 0x12},
        {"/usr/bin/demo", {"/a", "1234"}, RunMode::Password, 'A', 1234},
        {"/home/u/Show.exe", {"/s"}, RunMode::Presentation, 0, {}},
        {"Show.EXE", {}, RunMode::Presentation, 0, {}},
        {"/opt/show.ExE", {"/p", "5"}, RunMode::Presentation, 0, {}},
        {"/opt/exe/show", {"/s"}, RunMode::FullScreen, 'S', {}},
    };
    for (const Case& c : cases) {
        const StartupRequest r = recogniseRunMode(c.program, c.arguments);
        // The label reads the first argument only if there is one, since some rows have an empty
        // list.
        const std::string where =
            std::string(c.program) + " " + (c.arguments.empty() ? "" : c.arguments[0]);
        EXPECT_EQ(r.mode, c.mode) << where;
        EXPECT_EQ(r.letter, c.letter) << where;
        EXPECT_EQ(r.parentWindow, c.parent) << where;
        // Without --package, the program's own path is the package file.
        EXPECT_EQ(r.packageFile, c.program) << where;
    }
}

// The option consumes the argument after it, so "/tmp/show" is not read as a switch despite its
// slash, and the "/s" that follows still sets the mode.
TEST(RunMode, PackageOptionNamesAnotherFile) {
    const StartupRequest r =
        recogniseRunMode("/usr/bin/glimmora", {"--package", "/tmp/show", "/s"});
    EXPECT_EQ(r.mode, RunMode::FullScreen);
    EXPECT_EQ(r.packageFile, "/tmp/show");
}

// A package file opened from the file manager: --presentation, anywhere on
// the line, whatever the program is called; the presentation's strip needs a
// window of its own, so it takes no other program's window.
TEST(RunMode, PresentationOption) {
    // The element type is spelled out because a range-for cannot deduce one from nested braces.
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {"--presentation", "--package", "/tmp/a.glimmora"},
             {"--package", "/tmp/a.glimmora", "--presentation"},
             {"/s", "--presentation", "--package", "/tmp/a.glimmora"}}) {
        const StartupRequest r = recogniseRunMode("/usr/bin/glimmora", arguments);
        EXPECT_TRUE(r.error.empty()) << r.error;
        EXPECT_EQ(r.mode, RunMode::Presentation) << arguments[0];
        EXPECT_TRUE(r.presentationOption);
        EXPECT_EQ(r.packageFile, "/tmp/a.glimmora");
    }
    // presentationOption records that the option was given, not that the mode is Presentation: an
    // .EXE name gives the mode with the flag false.
    EXPECT_FALSE(recogniseRunMode("/x/Show.EXE", {}).presentationOption);
    EXPECT_FALSE(recogniseRunMode("/usr/bin/glimmora", {"--presentation", "--root"}).error.empty());
    EXPECT_FALSE(recogniseRunMode("/usr/bin/glimmora", {"--presentation", "--window-id", "5"})
                     .error.empty());
}

TEST(RunMode, XScreenSaverDisplayMode) {
    // The environment text stands for XSCREENSAVER_WINDOW, and a window of 0 means none was named.
    // An explicit --window-id wins over the environment: 0x2e is kept although 0x1a00007 is also
    // offered. It also outranks "/c", which alone would give a configuration run.
    struct HackCase {
        std::vector<std::string> arguments;
        std::string environment;
        uint64_t window;
    };
    const std::vector<HackCase> cases = {
        {{"--root"}, "", 0},
        {{"--root"}, "0x1a00007", 0x1a00007},
        {{"--root"}, "4194311", 4194311},
        {{"--window-id", "0x2e"}, "0x1a00007", 0x2e},
        {{"--window-id", "77", "/c"}, "", 77},
        {{"--package", "/tmp/show", "--root", "--mute"}, "", 0},
    };
    for (const HackCase& c : cases) {
        const StartupRequest r = recogniseRunMode("/usr/bin/glimmora", c.arguments, c.environment);
        EXPECT_TRUE(r.error.empty()) << r.error;
        EXPECT_EQ(r.mode, RunMode::FullScreen) << c.arguments[0];
        EXPECT_TRUE(r.hack);
        EXPECT_EQ(r.hackWindow, c.window) << c.arguments[0] << " " << c.environment;
    }
    // The daemon's window alone does not make a display mode; the name still decides.
    EXPECT_FALSE(recogniseRunMode("/usr/bin/glimmora", {"/s"}, "0x1a00007").hack);
    EXPECT_EQ(recogniseRunMode("/x/Show.EXE", {"--root"}).mode, RunMode::Presentation);
}

// Window ids as xwininfo (hexadecimal) and xdotool (decimal) print them, in
// every place that takes one; anything else is refused, naming what was given.
TEST(RunMode, WindowIdsInDecimalAndHexadecimal) {
    struct IdCase {
        std::string text;
        std::optional<uint64_t> id;
    };
    // Worked limits: 0xffffffff is the largest id accepted. 4294967296 is 2^32 and would be cut to
    // 0, and 0x100400001 would be cut to 0x400001, the id of the second row. Read as octal,
    // 0400001 would be 131073.
    const std::vector<IdCase> cases = {
        {"4194305", 4194305},
        {"0x400001", 0x400001},
        {"0X40000A", 0x40000a},
        {"0xffffffff", 0xffffffff},
        {"0400001", 400001},  // decimal, whatever its leading zeros
        {"0", 0},             // no window, but an id: the run looks it up
        {"", std::nullopt},
        {"0x", std::nullopt},
        {"12ab", std::nullopt},
        {"0x12g", std::nullopt},
        {"-5", std::nullopt},
        {"+5", std::nullopt},
        {" 5", std::nullopt},
        {"5 ", std::nullopt},
        {"0x-5", std::nullopt},
        {"4294967296", std::nullopt},   // beyond 32 bits: cut, it would name another window
        {"0x100400001", std::nullopt},  // the same
    };
    for (const IdCase& c : cases) {
        // With "/P:9" the id still comes from the next argument, not from the 9.
        for (const char* letter : {"/p", "/a", "-P", "/P:9"}) {
            const StartupRequest r = recogniseRunMode("/usr/bin/demo", {letter, c.text});
            const std::string where = std::string(letter) + " \"" + c.text + "\"";
            EXPECT_EQ(r.parentWindow, c.id) << where;
            EXPECT_EQ(r.error.empty(), c.id.has_value()) << where;
            if (!c.id) {
                // The quotes make this check count for empty text too: searching for an empty
                // string would succeed in any message, while a pair of quotes must really be
                // there.
                EXPECT_NE(r.error.find("\"" + c.text + "\""), std::string::npos) << r.error;
            }
        }
        const StartupRequest option =
            recogniseRunMode("/usr/bin/glimmora", {"--window-id", c.text});
        EXPECT_EQ(option.error.empty(), c.id.has_value()) << "--window-id \"" << c.text << "\"";
        if (c.id) {
            EXPECT_EQ(option.hackWindow, *c.id) << c.text;
        }
        if (c.text.empty()) continue;  // an empty variable is no variable
        const StartupRequest daemon = recogniseRunMode("/usr/bin/glimmora", {"--root"}, c.text);
        EXPECT_EQ(daemon.error.empty(), c.id.has_value()) << "XSCREENSAVER_WINDOW=" << c.text;
        if (c.id) {
            EXPECT_EQ(daemon.hackWindow, *c.id) << c.text;
        }
    }
}

TEST(RunMode, BadCommandLinesAreRefusedWithAReason) {
    // Covers options whose value is absent, not a number or out of range, and an unknown
    // double-dash option. The neighbours 12 for --seconds and 2 for --order are accepted in the
    // settings test below.
    const std::vector<std::vector<std::string>> bad = {
        {"--package"},           {"/s", "--bogus"},   {"--window-id"},
        {"--window-id", "12ab"}, {"--seconds", "0"},  {"--seconds", "3601"},
        {"--order", "3"},        {"--speed", "fast"}, {"--seconds"},
    };
    for (const auto& arguments : bad) {
        const StartupRequest r = recogniseRunMode("/usr/bin/glimmora", arguments);
        EXPECT_FALSE(r.error.empty()) << arguments[0];
    }
    // The environment's id is checked as strictly as one typed on the command line.
    EXPECT_FALSE(recogniseRunMode("/usr/bin/glimmora", {"--root"}, "root").error.empty());
    // Screen-saver arguments the player does not know stay a configuration run.
    EXPECT_TRUE(recogniseRunMode("/usr/bin/glimmora", {"/x", "-q"}).error.empty());
}

TEST(RunMode, HelpVersionAndSettingOverrides) {
    EXPECT_TRUE(recogniseRunMode("/usr/bin/glimmora", {"/s", "--help"}).help);
    EXPECT_TRUE(recogniseRunMode("/usr/bin/glimmora", {"--version"}).version);
    const StartupRequest r = recogniseRunMode(
        "/usr/bin/glimmora", {"/s", "--seconds", "12", "--order", "2", "--speed", "10", "--mute"});
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_EQ(r.mode, RunMode::FullScreen);
    // Each overridden field starts at a value other than the one expected, so an override that is
    // not applied shows. Loop has no option on this command line and must keep its value.
    EffectiveSettings settings;
    settings.Seconds = 5;
    settings.DisplayOrder = 0;
    settings.EffectSpeed = 4;
    settings.Mute = false;
    settings.Loop = true;
    applySettingOverrides(r, settings);
    EXPECT_EQ(settings.Seconds, 12);
    EXPECT_EQ(settings.DisplayOrder, 2);
    EXPECT_EQ(settings.EffectSpeed, 10);
    EXPECT_TRUE(settings.Mute);
    EXPECT_TRUE(settings.Loop);
}

}  // namespace
}  // namespace glimmora::test
