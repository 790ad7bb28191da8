// glimmora-pack build FOLDER as a new user runs it: a folder of real photos
// (Debian's wallpaper packages: cosmos JPEGs of mate-screensaver-common, PNGs
// of desktop-base), some given Exif dates, titles and orientations by the test,
// a damaged, an empty and a text file, and two melodies. Also package files
// (--package-only) and the manifest of new.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <filesystem>

#include "tests/support/media_files.h"
#include "tests/support/run_command.h"
#include "tests/tools/photo_metadata_fixtures.h"

namespace glimmora::test {
namespace {

const std::string kBin = std::string(GLIMMORA_BINARY_DIR) + "/";
const std::string kCosmos = "/usr/share/backgrounds/cosmos/";
const std::string kDesktopBase = "/usr/share/desktop-base/";

void setFileTime(const std::string& path, time_t when) {
    const utimbuf times{when, when};
    ASSERT_EQ(utime(path.c_str(), &times), 0) << path;
}

int64_t fileSize(const std::string& path) {
    return int64_t(std::filesystem::file_size(path));
}

// Every value of "field": in the JSON text, in order: the text after the
// colon up to the next comma or line end, or a string without its quotes.
std::vector<std::string> fieldValues(const std::string& json, const std::string& field) {
    std::vector<std::string> values;
    const std::string key = "\"" + field + "\": ";
    for (size_t at = json.find(key); at != std::string::npos; at = json.find(key, at + 1)) {
        const size_t start = at + key.size();
        if (json[start] == '"')
            values.push_back(json.substr(start + 1, json.find('"', start + 1) - start - 1));
        else
            values.push_back(json.substr(start, json.find_first_of(",\n", start) - start));
    }
    return values;
}

// The "Size" values of the items of inspect's JSON, in item order.
std::vector<int64_t> itemSizes(const std::string& json) {
    const size_t items = json.find("\"items\": ["), masks = json.find("\"masks\": [");
    std::vector<int64_t> sizes;
    for (const std::string& value : fieldValues(json.substr(items, masks - items), "Size"))
        sizes.push_back(std::stoll(value));
    return sizes;
}

struct JpegSize {
    int width = 0, height = 0;
};
JpegSize jpegSize(const Bytes& jpeg) {
    JpegSize size;
    tjhandle handle = tjInitDecompress();
    int subsampling = 0, colourspace = 0;
    tjDecompressHeader3(handle, jpeg.data(), jpeg.size(), &size.width, &size.height, &subsampling,
                        &colourspace);
    tjDestroy(handle);
    return size;
}

constexpr time_t kYear2018 = 1514800000, kYear2019 = 1546300000, kYear2022 = 1641000000;

struct HolidayFolder {
    TempDir dir;
    std::string folder = dir.file("Holiday 2021");

    HolidayFolder() {
        std::filesystem::create_directory(folder);
        const Bytes jupiter = readBytes(kCosmos + "jupiter.jpg");
        const Bytes comet = readBytes(kCosmos + "comet.jpg");
        // Names against the order of the dates: the dates must decide.
        writeBytes(
            file("a-comet.jpg"),
            withSegments(comet, {cameraExifSegment({false, {}, {}, "2021:01:01 10:00:00"})}));
        writeBytes(
            file("b-jupiter.jpg"),
            withSegments(jupiter,
                         {cameraExifSegment({true, "Jupiter, turned", 6, "2020:05:01 12:00:00"})}));
        // helix-nebula.jpg carries its maker's "IDL TIFF file": no caption.
        std::filesystem::copy_file(kCosmos + "helix-nebula.jpg", file("c-helix.jpg"));
        setFileTime(file("c-helix.jpg"), kYear2019);
        std::filesystem::copy_file(kDesktopBase + "lines-theme/grub/grub-16x9.png",
                                   file("d-lines.png"));
        setFileTime(file("d-lines.png"), kYear2018);
        std::filesystem::copy_file(kDesktopBase + "moonlight-theme/grub/grub-16x9.png",
                                   file("e-moonlight.png"));
        setFileTime(file("e-moonlight.png"), kYear2022);
        writeBytes(file("damaged.jpg"), Bytes(comet.begin(), comet.begin() + 3000));
        writeBytes(file("empty.jpg"), {});
        writeBytes(file("notes.txt"), textBytes("packing list\n"));
        writeBytes(file("tune.mid"), shortMidi());
        makeMedia(oggPipeline(), file("tune.ogg"));
    }
    std::string file(const std::string& name) const { return folder + "/" + name; }
};

bool havePhotos() {
    return std::filesystem::exists(kCosmos + "jupiter.jpg") &&
           std::filesystem::exists(kDesktopBase + "lines-theme/grub/grub-16x9.png");
}

TEST(PackFolderCli, SaverFromAFolderOfPhotos) {
    if (!havePhotos()) GTEST_SKIP() << "mate-screensaver-common or desktop-base is missing";
    HolidayFolder h;
    const std::string saver = h.dir.file("saver");
    const auto built = runCommand(kBin + "glimmora-pack build '" + h.folder + "' -o " + saver);
    ASSERT_EQ(built.status, 0) << built.out << built.err;
    for (const char* line :
         {"in the saver: 5 pictures, 0 clips, 2 melodies, 1 caption",
          "left out: damaged.jpg: damaged", "left out: empty.jpg: empty",
          "left out: notes.txt: unsupported", "b-jupiter.jpg): EXIF orientation 6"})
        EXPECT_NE(built.out.find(line), std::string::npos) << line << "\n" << built.out;

    const auto inspected = runCommand(kBin + "glimmora-pack inspect " + saver);
    ASSERT_EQ(inspected.status, 0) << inspected.err;
    const std::string& json = inspected.out;
    // Capture order: 2018 file time, 2019 file time, 2020 Exif, 2021 Exif, 2022 file time.
    const std::vector<int64_t> sizes = itemSizes(json);
    ASSERT_EQ(sizes.size(), 5u) << json;
    EXPECT_EQ(sizes[0], fileSize(h.file("d-lines.png")));
    EXPECT_EQ(sizes[1], fileSize(h.file("c-helix.jpg")));
    EXPECT_EQ(sizes[3], fileSize(h.file("a-comet.jpg")));
    EXPECT_EQ(sizes[4], fileSize(h.file("e-moonlight.png")));
    EXPECT_EQ(json.find("exif_orientation"), std::string::npos);
    EXPECT_NE(json.find("\"SaverName\": \"Holiday 2021\""), std::string::npos);
    EXPECT_NE(json.find("\"PresentationAllowed\": 1"), std::string::npos);
    const std::vector<std::string> captions = fieldValues(json, "CaptionText");
    EXPECT_EQ(captions, (std::vector<std::string>{"", "", "Jupiter, turned", "", ""}));
    // Item and melody extensions, in that order.
    EXPECT_EQ(fieldValues(json, "Ext"),
              (std::vector<std::string>{".png", ".jpg", ".jpg", ".jpg", ".png", ".mid", ".ogg"}));

    // The turned Jupiter: its sides swapped, its orientation 1.
    const auto extracted =
        runCommand(kBin + "glimmora-pack extract " + saver + " --item 2 -o " + h.dir.file("j.jpg"));
    ASSERT_EQ(extracted.status, 0) << extracted.err;
    const Bytes turned = readBytes(h.dir.file("j.jpg"));
    const JpegSize stored = jpegSize(readBytes(kCosmos + "jupiter.jpg"));
    const JpegSize upright = jpegSize(turned);
    EXPECT_NEAR(upright.width, stored.height, 15);
    EXPECT_NEAR(upright.height, stored.width, 15);

    const auto rendered = runCommand(
        "XDG_RUNTIME_DIR=" + h.dir.path() + " QT_QPA_PLATFORM=offscreen " + kBin +
        "glimmora-render show " + saver + " --size 64x48 --seconds 12 --out " + h.dir.path());
    EXPECT_EQ(rendered.status, 0) << rendered.err;
    EXPECT_NE(rendered.out.find(" frames in "), std::string::npos) << rendered.out;
}

// A package file: no player before it, found at offset 0, played by the
// player and the renderer.
TEST(PackFolderCli, PackageOnlyFilePlays) {
    TempDir dir;
    const std::string folder = dir.file("Dunes");
    std::filesystem::create_directory(folder);
    writeBytes(folder + "/one.png", tinyPng());
    writeBytes(folder + "/two.png",
               pngWithChunks(tinyPng(), {itxtChunk("XML:com.adobe.xmp", xmpPacket("Ridge"))}));
    const std::string file = dir.file("dunes.glimmora");
    const auto built = runCommand(kBin + "glimmora-pack build " + folder + " -o " + file +
                                  " --package-only --seconds 2 --effects 1,5 --name 'Sand'");
    ASSERT_EQ(built.status, 0) << built.err;
    const Bytes bytes = readBytes(file);
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_NE(Bytes(bytes.begin(), bytes.begin() + 4), (Bytes{0x7F, 'E', 'L', 'F'}));
    struct stat info = {};
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    EXPECT_FALSE(info.st_mode & S_IXUSR);  // content, not a program

    const auto inspected = runCommand(kBin + "glimmora-pack inspect " + file);
    ASSERT_EQ(inspected.status, 0) << inspected.err;
    for (const char* expected :
         {"\"package_start\": 0", "\"SaverName\": \"Sand\"", "\"Seconds\": 2", "\"Effect\": [1, 5]",
          "\"CaptionText\": \"Ridge\""})
        EXPECT_NE(inspected.out.find(expected), std::string::npos) << expected;

    const std::string environment = "XDG_RUNTIME_DIR=" + dir.path() +
                                    " XDG_CONFIG_HOME=" + dir.path() +
                                    " QT_QPA_PLATFORM=offscreen ";
    const auto rendered = runCommand(environment + kBin + "glimmora-render show " + file +
                                     " --size 64x48 --seconds 3 --out " + dir.path());
    EXPECT_EQ(rendered.status, 0) << rendered.err;
    // The player runs the show until it is told to stop (timeout's 124); a
    // package it cannot read would end it at once with status 1.
    const auto played =
        runCommand(environment + "timeout -s TERM 4 " + kBin + "glimmora /s --package " + file);
    EXPECT_EQ(played.status, 124) << played.err;
}

// A package that allows no presentation: asked for by --presentation (a
// package file opened from the file manager), the player says why and fails;
// started by a program name ending in .EXE, it ends at once and quietly.
TEST(PackFolderCli, PresentationOfASaverThatAllowsNoneIsRefused) {
    TempDir dir;
    writeBytes(dir.file("one.png"), tinyPng());
    const std::string manifest =
        "SaverName = \"Closed\"\nPresentationAllowed = false\n"
        "[[item]]\nfile = \"one.png\"\n";
    writeBytes(dir.file("show.toml"), Bytes(manifest.begin(), manifest.end()));
    const std::string file = dir.file("closed.glimmora");
    const auto built = runCommand(kBin + "glimmora-pack build " + dir.file("show.toml") + " -o " +
                                  file + " --package-only");
    ASSERT_EQ(built.status, 0) << built.err;
    std::filesystem::copy_file(kBin + "glimmora", dir.file("Closed.EXE"));
    const std::string environment = "XDG_RUNTIME_DIR=" + dir.path() +
                                    " XDG_CONFIG_HOME=" + dir.path() +
                                    " QT_QPA_PLATFORM=offscreen timeout -s TERM 10 ";

    const auto asked = runCommand(environment + kBin + "glimmora --presentation --package " + file);
    EXPECT_EQ(asked.status, 1);
    EXPECT_NE(asked.err.find("does not allow presentations"), std::string::npos) << asked.err;
    const auto named = runCommand(environment + dir.file("Closed.EXE") + " --package " + file);
    EXPECT_EQ(named.status, 0);
    EXPECT_EQ(named.err.find("does not allow presentations"), std::string::npos) << named.err;
}

TEST(PackFolderCli, ChoicesAndRefusals) {
    TempDir dir;
    writeBytes(dir.file("a.png"), tinyPng());
    const std::string pack = kBin + "glimmora-pack ";
    struct Case {
        std::string arguments;
        int status;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"build " + dir.file("missing") + " -o " + dir.file("s"), 1, "neither a manifest"},
        {"build /dev/null -o " + dir.file("s"), 1, "neither a manifest"},
        {"build " + dir.path() + " -o " + dir.file("s") + " --seconds 0", 1, "--seconds"},
        {"build " + dir.path() + " -o " + dir.file("s") + " --order sideways", 1, "--order"},
        {"build " + dir.path() + " -o " + dir.file("s") + " --effects 0,121", 1, "--effects"},
        {"build " + dir.path() + " -o " + dir.file("s") + " --package-only --engine x", 1,
         "--engine"},
        {"new " + dir.file("a.png"), 1, "not a folder"},
    };
    for (const Case& c : cases) {
        const auto result = runCommand(pack + c.arguments);
        EXPECT_EQ(result.status, c.status) << c.arguments;
        EXPECT_NE(result.err.find(c.says), std::string::npos) << c.arguments << ": " << result.err;
    }
    TempDir nothing;
    writeBytes(nothing.file("readme.txt"), textBytes("no pictures"));
    const auto empty = runCommand(pack + "build " + nothing.path() + " -o " + nothing.file("s"));
    EXPECT_EQ(empty.status, 1);
    EXPECT_NE(empty.err.find("holds no picture"), std::string::npos) << empty.err;
    EXPECT_FALSE(std::filesystem::exists(nothing.file("s")));
}

// A folder whose pictures cannot fit a package (its offsets end at 2 GiB) is
// refused before anything is written. Sparse files: the photos cost no disk.
TEST(PackFolderCli, FolderPastWhatAPackageHoldsIsRefusedAtOnce) {
    TempDir dir;
    for (const char* name : {"a.jpg", "b.jpg"}) {
        const std::string path = dir.file(name);
        writeBytes(path, Bytes{0xFF, 0xD8, 0xFF, 0xE0});
        std::filesystem::resize_file(path, 1'100'000'000);
        const Bytes end{0xFF, 0xD9};
        FILE* file = std::fopen(path.c_str(), "r+b");
        ASSERT_NE(file, nullptr);
        std::fseek(file, -2, SEEK_END);
        std::fwrite(end.data(), 1, end.size(), file);
        std::fclose(file);
    }
    const auto built =
        runCommand(kBin + "glimmora-pack build " + dir.path() + " -o " + dir.file("s"));
    EXPECT_EQ(built.status, 1);
    EXPECT_NE(built.err.find("take 2200.0 MB; a saver holds at most"), std::string::npos)
        << built.err;
    EXPECT_FALSE(std::filesystem::exists(dir.file("s")));
}

// new writes the manifest build would use; built, it gives the package that
// building the folder gives.
TEST(PackFolderCli, NewWritesTheManifestBuildUses) {
    TempDir dir;
    const std::string folder = dir.file("Trip");
    std::filesystem::create_directory(folder);
    writeBytes(folder + "/one.png", tinyPng());
    writeBytes(
        folder + "/two \"quoted\".png",
        pngWithChunks(tinyPng(), {pngChunk("tEXt", textBytes(std::string("Title\0Caf\xE9", 10)))}));
    setFileTime(folder + "/one.png", kYear2022);
    setFileTime(folder + "/two \"quoted\".png", kYear2018);
    writeBytes(folder + "/tune.mid", shortMidi());
    const std::string pack = kBin + "glimmora-pack ";
    const auto made = runCommand(pack + "new " + folder + " --order shuffle");
    ASSERT_EQ(made.status, 0) << made.err;
    const auto again = runCommand(pack + "new " + folder);
    EXPECT_EQ(again.status, 1);  // an edited manifest is never replaced
    const Bytes text = readBytes(folder + "/saver.toml");
    EXPECT_NE(std::string(text.begin(), text.end()).find("DisplayOrder = 2"), std::string::npos);

    ASSERT_EQ(
        runCommand(pack + "build " + folder + "/saver.toml -o " + dir.file("a") + " --package-only")
            .status,
        0);
    ASSERT_EQ(runCommand(pack + "build " + folder + " -o " + dir.file("b") +
                         " --package-only --order shuffle")
                  .status,
              0);
    EXPECT_EQ(readBytes(dir.file("a")), readBytes(dir.file("b")));
    const auto inspected = runCommand(pack + "inspect " + dir.file("a"));
    EXPECT_NE(inspected.out.find("\"CaptionText\": \"Café\""), std::string::npos) << inspected.out;
}

}  // namespace
}  // namespace glimmora::test
