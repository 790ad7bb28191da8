#include "run/run_mode.h"

#include <gtest/gtest.h>

namespace glimmora::test {
namespace {

struct Case {
    const char* program;
    std::vector<std::string> arguments;
    RunMode mode;
    char letter;
    std::optional<uint64_t> parent;
};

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
        {"/usr/bin/demo", {"/p", "0x12"}, RunMode::Preview, 'P', {}},
        {"/usr/bin/demo", {"/a", "1234"}, RunMode::Password, 'A', 1234},
        {"/home/u/Show.exe", {"/s"}, RunMode::Presentation, 0, {}},
        {"Show.EXE", {}, RunMode::Presentation, 0, {}},
        {"/opt/show.ExE", {"/p", "5"}, RunMode::Presentation, 0, {}},
        {"/opt/exe/show", {"/s"}, RunMode::FullScreen, 'S', {}},
    };
    for (const Case& c : cases) {
        const StartupRequest r = recogniseRunMode(c.program, c.arguments);
        const std::string where =
            std::string(c.program) + " " + (c.arguments.empty() ? "" : c.arguments[0]);
        EXPECT_EQ(r.mode, c.mode) << where;
        EXPECT_EQ(r.letter, c.letter) << where;
        EXPECT_EQ(r.parentWindow, c.parent) << where;
        EXPECT_EQ(r.packageFile, c.program) << where;
    }
}

TEST(RunMode, PackageOptionNamesAnotherFile) {
    const StartupRequest r =
        recogniseRunMode("/usr/bin/glimmora", {"--package", "/tmp/show", "/s"});
    EXPECT_EQ(r.mode, RunMode::FullScreen);
    EXPECT_EQ(r.packageFile, "/tmp/show");
}

}  // namespace
}  // namespace glimmora::test
