// Every option of every glimmora-pack command, read from its option table: a
// good value does what the command does, a bad one stops the command with a
// message naming the option (exit status 1; 2 when something is missing),
// and --help lists the option.

#include <gtest/gtest.h>

#include "tests/support/run_command.h"
#include "tests/tools/option_cases.h"

namespace glimmora::test {
namespace {

// One table drives the whole test: each row becomes a command line, run in order in one shared
// temporary folder, and its exit status is compared with the row's. Rows depend on earlier ones,
// since the first build writes the saver that the inspect, extract and unpack rows read. The
// option column then serves twice, as text that a failing command's message must contain and as a
// name that the help must list.
const std::string kPack = std::string(GLIMMORA_BINARY_DIR) + "/glimmora-pack";

TEST(PackOptions, EveryOptionTakesAGoodValueAndRefusesABadOne) {
    TempDir dir;
    writeBytes(dir.file("engine"), std::vector<uint8_t>(64, 0x90));
    for (const char* name : {"a.jpg", "mask.bmp", "enter.wav", "tune.mid", "preview.bmp",
                             "logo.bmp", "backdrop.bmp", "banner.bmp"})
        writeBytes(dir.file(name), std::vector<uint8_t>(100, 7));
    // The manifest fills every kind of piece that the extract rows ask for, one of each, so index
    // 0 exists for each list and 1 or 9 is out of range.
    const std::string manifest =
        "SaverName = \"Options\"\npreview = \"preview.bmp\"\nlogo = \"logo.bmp\"\n"
        "backdrop = \"backdrop.bmp\"\nexit_banner = \"banner.bmp\"\n"
        "[[item]]\nfile = \"a.jpg\"\n[[mask]]\nfile = \"mask.bmp\"\n"
        "[[sound]]\nfile = \"enter.wav\"\n[[melody]]\nfile = \"tune.mid\"\n";
    writeBytes(dir.file("show.toml"), std::vector<uint8_t>(manifest.begin(), manifest.end()));
    std::filesystem::create_directory(dir.file("photos"));
    writeBytes(dir.file("photos/b.jpg"), std::vector<uint8_t>(100, 7));

    // Keep the first row first, and give rows that must fail other output names, so that they
    // cannot disturb the saver. An option left out altogether gives 2, but -o without its value
    // gives 1. The seconds rows test both ends: 0 and 3601 are refused. The quoted '' reaches the
    // program as an empty argument.
    const OptionCase cases[] = {
        // build
        {"build @/show.toml -o @/saver --engine @/engine --seconds 7 --order random "
         "--effects 1,5 --no-captions --name Named",
         0, "--seconds"},
        {"build @/show.toml -o @/only.glimmora --package-only", 0, "--package-only"},
        {"build @/show.toml --engine @/engine", 2, "-o"},
        {"build @/show.toml -o", 1, "-o"},
        {"build @/show.toml -o @/x --engine", 1, "--engine"},
        {"build @/show.toml -o @/x --engine @/engine --seconds 0", 1, "--seconds"},
        {"build @/show.toml -o @/x --engine @/engine --seconds 3601", 1, "--seconds"},
        {"build @/show.toml -o @/x --engine @/engine --order sideways", 1, "--order"},
        {"build @/show.toml -o @/x --engine @/engine --effects 121", 1, "--effects"},
        {"build @/show.toml -o @/x --engine @/engine --name ''", 1, "--name"},
        {"build @/show.toml -o @/x --package-only --engine @/engine", 1, "--engine"},
        {"build @/show.toml -o @/x --no-such-option", 1, "--no-such-option"},
        {"build -o @/x", 2, "FOLDER|MANIFEST"},
        // new
        {"new @/photos -o @/new.toml --seconds 3 --order shuffle --effects all --no-captions "
         "--name Photos",
         0, "-o"},
        {"new @/photos -o ''", 1, "-o"},
        {"new @/photos -o @/bad.toml --seconds x", 1, "--seconds"},
        {"new @/photos -o @/bad.toml --order 3", 1, "--order"},
        {"new @/photos -o @/bad.toml --effects 0", 1, "--effects"},
        {"new @/photos -o @/bad.toml --name", 1, "--name"},
        // inspect
        {"inspect @/saver", 0, "FILE"},
        {"inspect", 2, "FILE"},
        // extract, each piece once
        {"extract @/saver --item 0 -o @/item", 0, "--item"},
        {"extract @/saver --mask 0 -o @/mask", 0, "--mask"},
        {"extract @/saver --sound 0 -o @/sound", 0, "--sound"},
        {"extract @/saver --melody 0 -o @/melody", 0, "--melody"},
        {"extract @/saver --preview -o @/preview", 0, "--preview"},
        {"extract @/saver --logo -o @/logo", 0, "--logo"},
        {"extract @/saver --backdrop -o @/backdrop", 0, "--backdrop"},
        {"extract @/saver --exit-banner -o @/banner", 0, "--exit-banner"},
        {"extract @/saver --item 1 -o @/x", 1, "item"},
        {"extract @/saver --mask x -o @/x", 1, "mask"},
        {"extract @/saver --sound -1 -o @/x", 1, "sound"},
        {"extract @/saver --melody 9 -o @/x", 1, "melody"},
        {"extract @/saver --logo --preview -o @/x", 1, "--preview"},
        {"extract @/saver -o @/x", 1, "--item"},
        {"extract @/saver --logo", 2, "-o"},
        // unpack
        {"unpack @/saver @/unpacked", 0, "SAVER"},
        {"unpack @/saver", 2, "FOLDER"},
    };
    for (const OptionCase& c : cases) {
        // With a folder of /tmp/t, "inspect @/saver" runs as "inspect /tmp/t/saver".
        const CommandResult result = runCommand(kPack + " " + expanded(c.arguments, dir.path()));
        EXPECT_EQ(result.status, c.status) << c.arguments << "\n" << result.err;
        // In a row with status 0 the option column is not looked for in the output; it only feeds
        // the help check below.
        if (c.status != 0) {
            EXPECT_NE(result.err.find(c.option), std::string::npos) << c.arguments << "\n"
                                                                    << result.err;
        }
    }
    // Status 0 alone would not show that new and unpack wrote anything, so their results are
    // looked for on disk.
    EXPECT_TRUE(std::filesystem::exists(dir.file("new.toml")));
    EXPECT_TRUE(std::filesystem::exists(dir.file("unpacked/saver.toml")));

    const CommandResult help = runCommand(kPack + " extract --help");
    EXPECT_EQ(help.status, 0);
    // The help of extract is searched for the options of all commands, not just its own. Names
    // without a leading dash, such as FILE or item, are skipped, and so is the option that exists
    // only to be refused.
    for (const OptionCase& c : cases)
        if (c.option.starts_with("-") && c.option != "--no-such-option") {
            // The space after the name stops a longer option that begins the same way from passing
            // for it.
            EXPECT_NE(help.out.find(c.option + " "), std::string::npos) << c.option;
        }
}

}  // namespace
}  // namespace glimmora::test
