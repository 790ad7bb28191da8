// glimmora-pack as a user runs it: build from a manifest, inspect, extract, and
// the errors a package author sees.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include "tests/package/package_fixture.h"
#include "tests/support/run_command.h"

namespace glimmora::test {
namespace {

const std::string kPack = std::string(GLIMMORA_BINARY_DIR) + "/glimmora-pack";

struct Authoring {
    TempDir dir;
    Authoring() {
        // These 64 bytes put the package at offset 64, the package_start that inspect must report.
        // On its own the engine also serves as a file without a package.
        writeBytes(dir.file("engine"), std::vector<uint8_t>(64, 0x90));
        std::vector<uint8_t> picture(5000);
        // The period of 251 is prime, so data shifted by a buffer size such as 256 would not
        // compare equal. These are not real JPEG bytes, yet the builds below accept them.
        for (size_t i = 0; i < picture.size(); ++i) picture[i] = uint8_t(i % 251);
        writeBytes(dir.file("a.jpg"), picture);
        writeBytes(dir.file("b.MPEG"), {1, 2, 3});
        writeBytes(dir.file("logo.bmp"), std::vector<uint8_t>(300, 7));
        writeBytes(dir.file("tune.mid"), {'M', 'T', 'h', 'd'});
        writeBytes(dir.file("empty.png"), {});
    }
    // Each call writes the same show.toml, so a test can build twice in one folder.
    void manifest(const std::string& text) const {
        writeBytes(dir.file("show.toml"), std::vector<uint8_t>(text.begin(), text.end()));
    }
    // Returns the result unchecked, since some tests expect the build to fail.
    CommandResult build() const {
        return runCommand(kPack + " build " + dir.file("show.toml") + " -o " + dir.file("saver") +
                          " --engine " + dir.file("engine"));
    }
};

TEST(PackCli, BuildInspectExtract) {
    Authoring a;
    // In TOML a key belongs to the last table header above it, so the package-wide settings must
    // precede the first [[item]]. b.MPEG is marked compress = false and a.jpg is not; both must
    // survive the extraction below.
    a.manifest(R"(SaverName = "Tést"
Seconds = 9
ExitESC = true
BackColor1 = 0xFF8000
Effect = [1, 5, 120]
logo = "logo.bmp"
[[item]]
file = "a.jpg"
CaptionText = "First"
ItemEffect = [7, 8]
ItemSeconds = 3
[[item]]
file = "b.MPEG"
compress = false
[[melody]]
file = "tune.mid"
)");
    const auto built = a.build();
    ASSERT_EQ(built.status, 0) << built.err;
    struct stat info = {};
    ASSERT_EQ(stat(a.dir.file("saver").c_str(), &info), 0);
    // The saver is itself a program, so the build has to give its owner the right to run it.
    EXPECT_TRUE(info.st_mode & S_IXUSR);

    const auto inspected = runCommand(kPack + " inspect " + a.dir.file("saver"));
    ASSERT_EQ(inspected.status, 0) << inspected.err;
    // Numbers are printed in decimal and booleans as 0 or 1: BackColor1 0xFF8000 becomes 255 *
    // 65536 + 128 * 256 = 16744448. The extension keeps the case of the file name, and a text the
    // manifest does not set is still listed, empty.
    for (const char* expected :
         {"\"package_start\": 64", "\"SaverName\": \"Tést\"", "\"Seconds\": 9", "\"ExitESC\": 1",
          "\"BackColor1\": 16744448", "\"Effect\": [1, 5, 120]", "\"ItemEffect\": [7, 8]",
          "\"Ext\": \".MPEG\"", "\"CaptionText\": \"First\"", "\"LogoExt\": \".bmp\"",
          "\"Reserved15\": \"\"", "\"melodies\": [", "\"StoredSize\": 0"})
        EXPECT_NE(inspected.out.find(expected), std::string::npos) << expected;

    for (const auto& [option, source] :
         std::vector<std::pair<std::string, std::string>>{{"--item 0", "a.jpg"},
                                                          {"--item 1", "b.MPEG"},
                                                          {"--melody 0", "tune.mid"},
                                                          {"--logo", "logo.bmp"}}) {
        const auto extracted = runCommand(kPack + " extract " + a.dir.file("saver") + " " + option +
                                          " -o " + a.dir.file("out"));
        ASSERT_EQ(extracted.status, 0) << option << ": " << extracted.err;
        // The rounds share one out file, but a leftover from the round before could not pass,
        // since the four sources differ.
        EXPECT_EQ(readBytes(a.dir.file("out")), readBytes(a.dir.file(source))) << option;
    }
}

TEST(PackCli, AuthorErrorsNameTheirCause) {
    struct Case {
        const char* manifest;
        std::string mentions;
    };
    const std::vector<Case> cases = {
        {"SaverName = \"x\"\nColour = 5\n", "'Colour'"},
        {"[[item]]\nfile = \"missing.jpg\"\n", "missing.jpg"},
        {"[[item]]\nfile = \"a.jpg\"\nCaptionTxt = \"x\"\n", "'CaptionTxt'"},
        {"PictureCount = 4\n", "PictureCount"},
        {"[[item]]\nfile = \"a.jpg\"\nOffset = 4\n", "Offset"},
        {"Effect = [0, 121]\n", "Effect"},
        {"SaverName = \"\xe2\x82\xac\"\n", "SaverName"},
        {"Seconds = \"five\"\n", "Seconds"},
        {"logo = \"nothere.bmp\"\n", "nothere.bmp"},
        {"SaverName = \n", "show.toml"},
        {"[[item]]\nfile = \"empty.png\"\n", "empty.png is empty"},
        {"[[mask]]\nfile = \"empty.png\"\n", "mask[0].file"},
        {"[[sound]]\nfile = \"empty.png\"\n", "sound[0].file"},
        {"[[melody]]\nfile = \"empty.png\"\n", "melody[0].file"},
        {"ExitMouseMove = false\nExitMouseButton = false\nExitKeyboard = false\nExitESC = false\n",
         "allow_no_exit"},
        // Characters outside ASCII where TOML allows none (the parser reached
        // undefined behaviour on many of them): refused with their line.
        {"SaverName = \"x\"\nSeconds = 5\xc3\xa1\n", "show.toml:2"},
        {"Item\xc3\x99"
         "ffect = 1\n",
         "show.toml:1"},
        {"SaverName = 'x' \xd0\x96\n", "show.toml:1"},
        {"AboutText = \"\"\"a\nb\"\"\" \xe3\x80\x81\n", "show.toml:2"},
        {"Seconds = 0\"a\xd1\x95\"\n", "show.toml:1"},
        // Table headers that break the parser's assumptions about its own state.
        {"[#\n", "show.toml"},
        {"[~item]\nfile = \"a.jpg\"\n", "show.toml"},
        {"[[[[item]]\n", "show.toml"},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so that the check for a missing saver cannot trip over the
        // output of another case.
        Authoring a;
        a.manifest(c.manifest);
        const auto result = a.build();
        // A mistake in the manifest gives 1, which keeps it apart from the 2 of a bad command
        // line.
        EXPECT_EQ(result.status, 1) << c.manifest;
        EXPECT_NE(result.err.find(c.mentions), std::string::npos)
            << c.manifest << " -> " << result.err;
        EXPECT_FALSE(std::filesystem::exists(a.dir.file("saver"))) << c.manifest;
    }
}

// Outside ASCII is fine in strings and comments, after a byte order mark, and
// in strings whose quotes and escapes could be taken for their end.
TEST(PackCli, NonAsciiInStringsAndComments) {
    Authoring a;
    // In AboutText the fourth quote is already text. After the escaped quote just two more follow,
    // too few to close the string, so it runs on to the three quotes on the next line. A reader
    // that ignored the escape would end it early and refuse the character that comes next.
    a.manifest(
        "\xef\xbb\xbfSaverName = \"T\xc3\xa9st \\\" \xc3\xa9\"  # \xc3\xa9t\xc3\xa9\n"
        "AboutText = \"\"\"\"\xc3\x80\\\"\"\"\n\xc3\x81\"\"\"\n"
        "TranslationTable = '\xc3\xa9' # \xe2\x82\xac\n"
        "[[item]]\nfile = \"a.jpg\"\nCaptionText = '''\n\xc3\xa9''' # \xc3\xa9\n");
    const auto built = a.build();
    ASSERT_EQ(built.status, 0) << built.err;
    const auto inspected = runCommand(kPack + " inspect " + a.dir.file("saver"));
    // The quote inside the name is escaped again on output and the accented letters stay UTF-8, so
    // the text looks as it did in the manifest.
    EXPECT_NE(inspected.out.find("\"SaverName\": \"T\xc3\xa9st \\\" \xc3\xa9\""), std::string::npos)
        << inspected.out;
}

// Settings a manifest leaves out take the configuration dialog's defaults, so
// a saver built from a short manifest can be ended; turning every exit
// condition off takes an explicit word.
TEST(PackCli, LeftOutSettingsTakeTheDialogsDefaults) {
    Authoring a;
    a.manifest("SaverName = \"x\"\n");
    ASSERT_EQ(a.build().status, 0);
    const auto inspected = runCommand(kPack + " inspect " + a.dir.file("saver"));
    // The comma ends each number, so that a value of 50 could not pass for 5.
    for (const char* expected :
         {"\"Seconds\": 5,", "\"DisplayOrder\": 0,", "\"Stretch\": 0,", "\"EffectSpeed\": 4,",
          "\"Loop\": 1,", "\"Mute\": 0,", "\"ShuffleMelody\": 0,", "\"PlayOneRandom\": 0,",
          "\"DesktopStart\": 0,", "\"ExitMouseMove\": 1,", "\"ExitMouseButton\": 1,",
          "\"ExitKeyboard\": 1,", "\"ExitESC\": 1,", "\"DisableTwoMonitors\": 0,"})
        EXPECT_NE(inspected.out.find(expected), std::string::npos) << expected;

    a.manifest(
        "allow_no_exit = true\nExitMouseMove = false\nExitMouseButton = false\n"
        "ExitKeyboard = false\nExitESC = false\n");
    const auto built = a.build();
    ASSERT_EQ(built.status, 0) << built.err;
    // The saver from the first build had ExitESC 1, so finding 0 also shows that the second build
    // replaced it.
    EXPECT_NE(runCommand(kPack + " inspect " + a.dir.file("saver")).out.find("\"ExitESC\": 0,"),
              std::string::npos);

    const auto help = runCommand(kPack + " build --help");
    EXPECT_EQ(help.status, 0);
    // The help text must name the same default that inspect showed above, so a changed default has
    // to reach both.
    EXPECT_NE(help.out.find("EffectSpeed = 4"), std::string::npos) << help.out;
}

// A package made elsewhere with a record of size 0: inspect still shows it,
// and warns about the record.
TEST(PackCli, InspectWarnsAboutEmptyRecords) {
    Authoring a;
    // The package is written directly because build refuses empty files, as the author error cases
    // show.
    PackageContent content;
    content.texts.SaverName() = "by hand";
    // Item 0 gets 50 bytes and item 1 none, so the warning has to pick out the right index.
    for (const bool empty : {false, true}) {
        PackagedPiece<ItemRecord> item;
        item.record.Ext = ".jpg";
        item.data = payload(empty ? std::vector<uint8_t>{} : pattern(50, 1), false);
        content.items.push_back(item);
    }
    ASSERT_TRUE(writePackageFile(a.dir.file("saver"), content).ok);
    const auto inspected = runCommand(kPack + " inspect " + a.dir.file("saver"));
    // An empty record is worth a warning on the error stream but does not make inspect fail.
    EXPECT_EQ(inspected.status, 0) << inspected.err;
    EXPECT_NE(inspected.out.find("\"SaverName\": \"by hand\""), std::string::npos);
    EXPECT_NE(inspected.err.find("warning: item 1 has size 0"), std::string::npos) << inspected.err;
    EXPECT_EQ(inspected.err.find("item 0"), std::string::npos) << inspected.err;
}

// Windows metafiles are packaged, with a warning for each: the player cannot show them.
TEST(PackCli, BuildAndInspectWarnAboutEveryMetafileItem) {
    Authoring a;
    writeBytes(a.dir.file("chart.wmf"), {0xD7, 0xCD, 0xC6, 0x9A});
    writeBytes(a.dir.file("plan.EMF"), {1, 0, 0, 0});
    a.manifest(R"(SaverName = "Metafiles"
[[item]]
file = "a.jpg"
[[item]]
file = "chart.wmf"
[[item]]
file = "plan.EMF"
)");
    const auto built = a.build();
    ASSERT_EQ(built.status, 0) << built.err;
    const auto inspected = runCommand(kPack + " inspect " + a.dir.file("saver"));
    EXPECT_EQ(inspected.status, 0) << inspected.err;
    // Both commands must give the warnings. Indexes count from 0 over all items, so the metafiles
    // are 1 and 2 although they are the first and second of their kind, and the extension is
    // quoted as the file name has it.
    for (const std::string& err : {built.err, inspected.err}) {
        EXPECT_NE(err.find("warning: item 1 (.wmf) is a Windows metafile, which the player "
                           "cannot show"),
                  std::string::npos)
            << err;
        EXPECT_NE(err.find("warning: item 2 (.EMF) is a Windows metafile"), std::string::npos)
            << err;
        EXPECT_EQ(err.find("item 0"), std::string::npos) << err;
    }
}

TEST(PackCli, FileWithoutPackageIsOneLineError) {
    Authoring a;
    const auto result = runCommand(kPack + " inspect " + a.dir.file("engine"));
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.out.empty());
    // One newline means one message line; usage text or a second message would raise the count.
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
}

TEST(PackCli, ExtractOfAMissingPieceFails) {
    Authoring a;
    a.manifest("SaverName = \"x\"\n");
    ASSERT_EQ(a.build().status, 0);
    // The package has no items and no preview, so --item 0 is already past the end. The values -1
    // and x are no indexes at all, yet they too give 1, not the 2 of an unknown option.
    for (const char* option : {"--item 0", "--preview", "--item -1", "--item x"}) {
        const auto result = runCommand(kPack + " extract " + a.dir.file("saver") + " " + option +
                                       " -o " + a.dir.file("out"));
        EXPECT_EQ(result.status, 1) << option;
    }
}

}  // namespace
}  // namespace glimmora::test
