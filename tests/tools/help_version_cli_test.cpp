// --help, --version and a bad command line on the three programs: the answer
// on the right stream, exit status 0, and 2 with a message for a bad line.

#include <gtest/gtest.h>

#include "tests/support/run_command.h"

namespace glimmora::test {
namespace {

const std::string kBin = std::string(GLIMMORA_BINARY_DIR) + "/";

TEST(HelpAndVersion, EveryProgramAnswersAndRefusesABadCommandLine) {
    for (const std::string program : {"glimmora", "glimmora-pack", "glimmora-render"}) {
        const CommandResult version = runCommand(kBin + program + " --version");
        EXPECT_EQ(version.status, 0) << program;
        EXPECT_EQ(version.out, program + " " + GLIMMORA_VERSION + "\n");

        const CommandResult help = runCommand(kBin + program + " --help");
        EXPECT_EQ(help.status, 0) << program;
        EXPECT_NE(help.out.find("sage"), std::string::npos) << program << ": " << help.out;

        const CommandResult bad = runCommand(kBin + program + " --no-such-option");
        EXPECT_EQ(bad.status, 2) << program;
        EXPECT_NE(bad.err.find("--no-such-option"), std::string::npos)
            << program << ": " << bad.err;
        EXPECT_TRUE(bad.out.empty()) << program;
    }
    const CommandResult missing = runCommand(kBin + "glimmora /s --package");
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("--package"), std::string::npos) << missing.err;
}

}  // namespace
}  // namespace glimmora::test
