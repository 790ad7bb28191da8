// glimmora-pack and camera pictures: build turns JPEG items upright and says
// which, keep_orientation keeps a picture as stored, every other file is packaged
// byte for byte, and inspect shows the orientation items still carry.

#include <gtest/gtest.h>

#include "tests/support/run_command.h"
#include "tests/tools/jpeg_fixtures.h"
#include "tools/pack/exif_orientation.h"

namespace glimmora::test {
namespace {

// Small JPEGs are made in memory, given Exif orientations, built into a saver and extracted again,
// so that pixels and bytes can be compared with what went in. Show holds the folder: build()
// writes the engine and the manifest, runs the command and returns its notes, and item() reads one
// packaged picture back, which needs a build before it. The position of a file in the main test's
// table is also its item number, and the later checks rely on that.
const std::string kPack = std::string(GLIMMORA_BINARY_DIR) + "/glimmora-pack";

// The sides differ so that a quarter turn left undone shows in the size. Both are multiples of 8,
// the block size of a 4:4:4 JPEG, so turning leaves no partial blocks to trim.
constexpr int kWidth = 32, kHeight = 16;

// The picture is stored so that applying the orientation gives an upright one of kWidth by
// kHeight. The second argument of exifSegment changes between odd and even orientations, so the
// tests use both of its values.
Bytes cameraJpeg(int orientation) {
    return withSegments(encodeJpeg(storedCodedPicture(orientation, kWidth, kHeight), TJSAMP_444),
                        {exifSegment(orientation, orientation % 2 == 1)});
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find('\n', at);
        out.push_back(text.substr(at, end - at));
        // A final line end adds no empty entry: "a\nb\n" gives "a" and "b", and empty text gives
        // nothing, so the number of entries is the number of notes.
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return out;
}

// The JSON object of each item in inspect's output.
std::vector<std::string> itemObjects(const std::string& json) {
    const size_t begin = json.find("\"items\": [");
    const size_t end = json.find("\"masks\": [");
    std::vector<std::string> objects;
    // An empty result makes the caller's size check fail and print the JSON.
    if (begin == std::string::npos || end == std::string::npos) return objects;
    const std::string items = json.substr(begin, end - begin);
    for (size_t at = 0;;) {
        // Items are told apart by indentation: only a brace after exactly four spaces closes one,
        // and deeper braces do not match. The "masks" key has to follow "items" in the output for
        // the slice to be right.
        const size_t close = items.find("\n    }", at);
        if (close == std::string::npos) break;
        objects.push_back(items.substr(at, close - at));
        // Stepping past the line end keeps the same brace from being found again. The next piece
        // therefore begins with the brace of the item before it, which does not matter to a
        // substring search.
        at = close + 1;
    }
    return objects;
}

struct Show {
    TempDir dir;
    std::string build(const std::string& manifest) const {
        writeBytes(dir.file("engine"), Bytes(64, 0x90));
        writeBytes(dir.file("show.toml"), Bytes(manifest.begin(), manifest.end()));
        const auto built = runCommand(kPack + " build " + dir.file("show.toml") + " -o " +
                                      dir.file("saver") + " --engine " + dir.file("engine"));
        // EXPECT is needed here, as the ASSERT macros return without a value and so cannot be used
        // in a function that returns one.
        EXPECT_EQ(built.status, 0) << built.err;
        return built.out;
    }
    Bytes item(int index) const {
        const auto extracted = runCommand(kPack + " extract " + dir.file("saver") + " --item " +
                                          std::to_string(index) + " -o " + dir.file("out"));
        EXPECT_EQ(extracted.status, 0) << extracted.err;
        return readBytes(dir.file("out"));
    }
};

TEST(PackOrientationCli, BuildTurnsCameraPicturesAndLeavesTheRest) {
    Show show;
    Bytes outOfRange = cameraJpeg(6);  // IFD0 offset far past the Exif segment
    // The index is the sum of what comes before the IFD0 offset: 2 bytes of start marker, 4 of
    // segment marker and length, 6 of Exif identifier, and 4 of TIFF byte order and magic number.
    // That makes byte 16.
    outOfRange[2 + 4 + 6 + 4] = 0xF0;
    Bytes cutExif = exifPayload(6, false);
    // The identifier, the TIFF header and the entry count take 6 + 8 + 2 = 16 bytes, so 20 leaves
    // 4 of the first entry's 12.
    cutExif.resize(20);  // ends inside the first IFD0 entry
    const Bytes truncatedExif = withSegments(
        encodeJpeg(storedCodedPicture(1, kWidth, kHeight), TJSAMP_444), {segment(0xE1, cutExif)});
    Bytes brokenScan = cameraJpeg(8);
    // Half of the scan data is cut from the end while the headers stay whole, so the orientation
    // can be read but the picture cannot be turned.
    brokenScan.resize(brokenScan.size() - scanData(brokenScan).size() / 2);
    // 4:2:0 uses blocks of 16 by 16, and 40 = 2 * 16 + 8 and 24 = 16 + 8 leave a partial block on
    // both sides. This is the case that has to be trimmed.
    const Bytes photo =
        withSegments(encodeJpeg(storedCodedPicture(1, 40, 24), TJSAMP_420), {exifSegment(6, true)});
    const std::vector<std::pair<std::string, Bytes>> files = {
        {"turned.jpg", cameraJpeg(6)},                                                  // 0
        {"kept.jpg", cameraJpeg(3)},                                                    // 1
        {"plain.jpg", encodeJpeg(storedCodedPicture(1, kWidth, kHeight), TJSAMP_444)},  // 2
        {"upright.jpeg", cameraJpeg(1)},                                                // 3
        {"out-of-range.jpg", outOfRange},                                               // 4
        {"truncated-exif.jpg", truncatedExif},                                          // 5
        {"broken.jpg", brokenScan},                                                     // 6
        {"photo.JPG", photo},                                                           // 7
        {"mirrored.png", cameraJpeg(2)},   // 8: not a JPEG by name
        {"mirrored.jfif", cameraJpeg(2)},  // 9
    };
    std::string manifest;
    for (const auto& [name, bytes] : files) {
        writeBytes(show.dir.file(name), bytes);
        manifest += "[[item]]\nfile = \"" + name + "\"\n";
        // Both values of the flag are written once; the other items leave it out. The key has to
        // follow the item's own table header to belong to that item.
        if (name == "kept.jpg") manifest += "keep_orientation = true\n";
        if (name == "plain.jpg") manifest += "keep_orientation = false\n";
    }
    const std::vector<std::string> notes = lines(show.build(manifest));

    // One line per picture turned, trimmed or that could not be turned, in item order.
    ASSERT_EQ(notes.size(), 4u) << testing::PrintToString(notes);
    // Rows match the notes by position, and the size check before them keeps the index in the loop
    // within these four.
    const struct {
        const char* item;
        const char* file;
        const char* orientation;
        const char* says;
    } expected[] = {
        {"item 0 ", "turned.jpg", "orientation 6", "clockwise"},
        {"item 6 ", "broken.jpg", "orientation 8", "kept as stored"},
        {"item 7 ", "photo.JPG", "orientation 6", "trimmed"},
        {"item 9 ", "mirrored.jfif", "orientation 2", "mirrored"},
    };
    for (size_t i = 0; i < notes.size(); ++i)
        for (const char* part :
             {expected[i].item, expected[i].file, expected[i].orientation, expected[i].says})
            EXPECT_NE(notes[i].find(part), std::string::npos) << notes[i] << " lacks " << part;

    for (const int turned : {0, 9}) {
        const Bytes packaged = show.item(turned);
        const RgbPicture picture = decodeJpeg(packaged);
        EXPECT_EQ(picture.width, kWidth) << turned;
        EXPECT_EQ(picture.height, kHeight) << turned;
        EXPECT_TRUE(isUprightCode(picture)) << turned;
        EXPECT_EQ(pack::exifOrientation(packaged), 1) << turned;
        // Reading 1 is not enough: the tag itself must still be present after the turn, rewritten
        // rather than dropped.
        EXPECT_TRUE(pack::findExifOrientation(packaged)) << turned;
    }
    // Turned to a 24x40 picture less its partial edge blocks.
    const RgbPicture trimmed = decodeJpeg(show.item(7));
    EXPECT_GT(trimmed.width, 0);
    EXPECT_LE(trimmed.width, 24);
    EXPECT_LE(trimmed.height, 40);
    // The full turned picture would have 24 * 40 = 960 pixels, so a smaller area shows that an
    // edge was really removed.
    EXPECT_LT(trimmed.width * trimmed.height, 24 * 40);
    // These are kept by request, need no turn, have unreadable Exif data, are broken, or are not
    // named as a JPEG; in each case the bytes must come back unchanged.
    for (const int same : {1, 2, 3, 4, 5, 6, 8})
        EXPECT_EQ(show.item(same), files[size_t(same)].second) << files[size_t(same)].first;

    // inspect reads the orientation each JPEG item still carries.
    const auto inspected = runCommand(kPack + " inspect " + show.dir.file("saver"));
    ASSERT_EQ(inspected.status, 0) << inspected.err;
    const std::vector<std::string> items = itemObjects(inspected.out);
    ASSERT_EQ(items.size(), files.size()) << inspected.out;
    for (size_t i = 0; i < items.size(); ++i) {
        // Only the picture kept by request and the broken one still carry a turn. An orientation
        // of 1 is not shown, and item 8 shows none despite its tag because its name ends in .png.
        const std::string carried = i == 1   ? "\"exif_orientation\": 3"
                                    : i == 6 ? "\"exif_orientation\": 8"
                                             : "";
        if (carried.empty())
            EXPECT_EQ(items[i].find("exif_orientation"), std::string::npos) << items[i];
        else
            EXPECT_NE(items[i].find(carried), std::string::npos) << items[i];
    }
}

TEST(PackOrientationCli, KeepOrientationMustBeAFlag) {
    Show show;
    writeBytes(show.dir.file("a.jpg"), cameraJpeg(6));
    writeBytes(show.dir.file("engine"), Bytes(64, 0x90));
    // Both entries use the same valid file and only the second has a text value, so the message
    // must point to index 1.
    const std::string manifest =
        "[[item]]\nfile = \"a.jpg\"\n[[item]]\nfile = \"a.jpg\"\nkeep_orientation = \"yes\"\n";
    writeBytes(show.dir.file("show.toml"), Bytes(manifest.begin(), manifest.end()));
    // The command is run directly because Show::build() expects success.
    const auto built = runCommand(kPack + " build " + show.dir.file("show.toml") + " -o " +
                                  show.dir.file("saver") + " --engine " + show.dir.file("engine"));
    EXPECT_EQ(built.status, 1);
    EXPECT_NE(built.err.find("item[1].keep_orientation"), std::string::npos) << built.err;
    EXPECT_FALSE(std::filesystem::exists(show.dir.file("saver")));
}

}  // namespace
}  // namespace glimmora::test
