// Every option of every glimmora-render command, read from its option table:
// a good value does what the command does, a bad one stops the command with
// exit status 2 and a message naming the option, and --help lists the option.

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/run_command.h"
#include "tests/tools/option_cases.h"

namespace glimmora::test {
namespace {

// Runs the built glimmora-render with good and bad command lines from one table and compares exit
// status, error text and written files with what each row expects. The setup makes two gradient
// pictures and packs one into a saver, since later rows read them back as input. Rows run in order
// in one shared temporary folder, and the files that good rows leave there are looked for after
// the loop. The same table then drives the check of the help text.
const std::string kBin = std::string(GLIMMORA_BINARY_DIR) + "/";

TEST(RenderOptions, EveryOptionTakesAGoodValueAndRefusesABadOne) {
    TempDir dir;
    // The assignments go before the program name, so they hold for that one command only:
    // extracted files stay in the test's own folder, and Qt needs no display.
    const std::string render =
        "XDG_RUNTIME_DIR=" + dir.path() + " QT_QPA_PLATFORM=offscreen " + kBin + "glimmora-render";
    // Two pictures of the effect's size, and a saver of one of them.
    ASSERT_EQ(runCommand(render +
                         " gradient --style 1 --color1 0xFF --color2 0xFF00 --size 16x12 "
                         "-o " +
                         dir.file("a.png"))
                  .status,
              0);
    // The setup steps use ASSERT, because without these files the rows that read them would fail
    // for reasons unrelated to their option.
    ASSERT_EQ(runCommand(render +
                         " gradient --style 2 --color1 0xFF0000 --color2 0 --size 16x12 "
                         "-o " +
                         dir.file("b.png"))
                  .status,
              0);
    // The item is named without a folder and lies beside show.toml. It is the only one, so index 0
    // is the one the compose rows can draw.
    const std::string manifest =
        "SaverName = \"Options\"\nSeconds = 1\n[[item]]\nfile = \"a.png\"\n";
    writeBytes(dir.file("show.toml"), std::vector<uint8_t>(manifest.begin(), manifest.end()));
    const CommandResult built =
        runCommand(kBin + "glimmora-pack build " + dir.file("show.toml") + " -o " +
                   dir.file("saver") + " --engine " + kBin + "glimmora");
    ASSERT_EQ(built.status, 0) << built.err;

    // Each row holds the arguments, the expected exit status and the text a refusal must contain.
    // The text repeats the spelling typed, so a bad --colour2 must not be reported as --color2.
    // Where a required argument is missing, it is the name of what was left out, such as FILE. A
    // pair of single quotes reaches the program as an empty argument, unlike a row that ends right
    // after the option and gives it no value.
    const OptionCase cases[] = {
        // gradient
        {"gradient --style 3 --colour1 255 --color2 0x00FF00 --size 8x6 --out @/g.png", 0,
         "--style"},
        {"gradient --style x --color1 1 --color2 2 --size 8x6 -o @/x.png", 2, "--style"},
        {"gradient --style 1 --color1 0x1FFFFFFFF --color2 2 --size 8x6 -o @/x.png", 2, "--color1"},
        {"gradient --style 1 --color1 1 --colour2 2z --size 8x6 -o @/x.png", 2, "--colour2"},
        {"gradient --style 1 --color1 1 --color2 2 --size 0x6 -o @/x.png", 2, "--size"},
        {"gradient --style 1 --color1 1 --color2 2 --size 8x6 -o", 2, "-o"},
        {"gradient --color1 1 --color2 2 --size 8x6 -o @/x.png", 2, "--style"},
        // compose
        {"compose @/saver --item 0 --size 16x12 --seed 7 -o @/c.png", 0, "--item"},
        {"compose @/saver --item one --size 16x12 -o @/x.png", 2, "--item"},
        {"compose @/saver --item 0 --size 16 -o @/x.png", 2, "--size"},
        {"compose @/saver --item 0 --size 16x12 --seed s -o @/x.png", 2, "--seed"},
        {"compose @/saver --item 0 --size 16x12 --out ''", 2, "--out"},
        {"compose --item 0 --size 16x12 -o @/x.png", 2, "FILE"},
        // effect
        {"effect 2 --size 16x12 --steps 2 --out @/steps --old @/a.png --new @/b.png "
         "--sheet @/sheet.png",
         0, "--steps"},
        {"effect two --size 16x12 --steps 2 --out @/x", 2, "two"},
        {"effect 2 --size 16384x16385 --steps 2 --out @/x", 2, "--size"},
        {"effect 2 --size 16x12 --steps 0 --out @/x", 2, "--steps"},
        {"effect 2 --size 16x12 --steps 2 --out ''", 2, "--out"},
        {"effect 2 --size 16x12 --steps 2 --out @/x --old ''", 2, "--old"},
        {"effect 2 --size 16x12 --steps 2 --out @/x --new", 2, "--new"},
        {"effect 2 --size 16x12 --steps 2 --out @/x --sheet ''", 2, "--sheet"},
        // show
        {"show @/saver --size 16x12 --seconds 1.5 --seed 3 --fps 4 --out @/frames", 0, "--out"},
        {"show @/saver --size 64x48 --seconds 0.2 --video @/show.webm", 0, "--video"},
        {"show @/saver --size 16x12x --out @/x", 2, "--size"},
        {"show @/saver --size 16x12 --out @/x --video @/x.webm", 2, "--video"},
        {"show @/saver --size 16x12", 2, "--out"},
        {"show @/saver --size 16x12 --video ''", 2, "--video"},
        {"show @/saver --size 16x12 --out @/x --seconds -1", 2, "--seconds"},
        {"show @/saver --size 16x12 --out @/x --seed -5", 2, "--seed"},
        {"show @/saver --size 16x12 --out @/x --fps 0", 2, "--fps"},
        {"show @/saver --size 16x12 --out @/x --fps nan", 2, "--fps"},
        // config
        {"config @/saver -o @/page.png --page 2 --size 320x240", 0, "--page"},
        {"config @/saver -o @/x.png --page 6", 2, "--page"},
        {"config @/saver -o @/x.png --size 320", 2, "--size"},
        {"config @/saver --out ''", 2, "--out"},
        {"config @/saver --page 2", 2, "-o"},
        {"config @/saver -o @/x.png --no-such-option", 2, "--no-such-option"},
    };
    for (const OptionCase& c : cases) {
        // The @ stands for the temporary folder, so @/g.png is written as g.png inside it.
        const CommandResult result = runCommand(render + " " + expanded(c.arguments, dir.path()));
        EXPECT_EQ(result.status, c.status) << c.arguments << "\n" << result.err;
        if (c.status != 0) {
            // Only refusals are searched for the option; in a row expecting 0 the third field
            // serves the help check alone.
            EXPECT_NE(result.err.find(c.option), std::string::npos) << c.arguments << "\n"
                                                                    << result.err;
        }
    }
    // Exit status 0 does not prove that a picture or video was written, so the outputs are looked
    // for by name.
    for (const char* written :
         {"g.png", "c.png", "steps/final.png", "sheet.png", "show.webm", "page.png"})
        EXPECT_TRUE(std::filesystem::exists(dir.file(written))) << written;

    // The help lists every option a case feeds.
    const CommandResult help = runCommand(render + " --help");
    EXPECT_EQ(help.status, 0);
    // Fields without a leading dash, such as FILE and two, are not options, and the invented
    // option must be unknown to the program.
    for (const OptionCase& c : cases)
        if (c.option.starts_with("-") && c.option != "--no-such-option") {
            // The trailing space keeps a longer name from counting: --out would otherwise be found
            // inside --output.
            EXPECT_NE(help.out.find(c.option + " "), std::string::npos) << c.option;
        }
}

}  // namespace
}  // namespace glimmora::test
