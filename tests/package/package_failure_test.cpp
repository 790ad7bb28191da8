/*
 * Damages a well-formed package in one way at a time and checks that the reader refuses it with a
 * message. The tests write the package through the fixture, change its bytes in memory, write them
 * back and read in Full mode. Two more tests cover a path that does not exist and the exact
 * failure text.
 */
#include <gtest/gtest.h>

#include <functional>

#include "package/reader.h"
#include "tests/package/package_fixture.h"

namespace glimmora::test {
namespace {

// Writes the low byte first. The cast to unsigned gives negative values their two's complement
// bytes: -5 becomes FB FF FF FF. All four bytes must lie inside the vector.
void patchInt32(std::vector<uint8_t>& bytes, size_t at, int32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = uint8_t(uint32_t(value) >> (8 * i));
}

struct Damage {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> apply;
};

class PackageDamage : public ::testing::TestWithParam<Damage> {};

TEST_P(PackageDamage, FailsCleanly) {
    TempDir dir;
    const std::string file = dir.file("saver");
    PackageContent content;
    content.texts.SaverName() = "Damaged";
    PackagedPiece<ItemRecord> item;
    item.record.Ext = ".jpg";
    item.data = payload(pattern(100, 1), true);
    content.items.push_back(item);
    PackagedPiece<MelodyRecord> melody;
    melody.data = payload(pattern(10, 1), false);
    content.melodies.push_back(melody);
    // Asserted before the damage, so that a failed read can only come from the change made below.
    ASSERT_TRUE(writePackageFile(file, content).ok);

    std::vector<uint8_t> bytes = readBytes(file);
    GetParam().apply(bytes);
    writeBytes(file, bytes);
    Package package;
    const ReadResult result = readPackage(file, ReadMode::Full, package);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.empty());
}

// The trailer is a header of 220 bytes and 10 bytes of magic.
size_t headerAt(const std::vector<uint8_t>& bytes) {
    return bytes.size() - 230;
}

// Offsets are counted from the header: + 44 is the preview's size and + 60 that of the item data,
// areas that lie ahead of the item table and the texts. HeadCutOff keeps the trailer whole but
// takes the 100 prefix bytes and 200 of the package, so the package size exceeds the file.
INSTANTIATE_TEST_SUITE_P(
    Cases, PackageDamage,
    ::testing::Values(
        Damage{"PlayerWithoutPackage", [](auto& b) { b.resize(100); }},
        Damage{"EmptyFile", [](auto& b) { b.clear(); }},
        Damage{"MagicInOtherCase", [](auto& b) { b[b.size() - 10] = 'g'; }},
        Damage{"TailCutOff", [](auto& b) { b.erase(b.end() - 3, b.end()); }},
        Damage{"HeadCutOff", [](auto& b) { b.erase(b.begin(), b.begin() + 300); }},
        Damage{"NegativePictureCount", [](auto& b) { patchInt32(b, headerAt(b) + 8, -1); }},
        Damage{"NegativeMelodyCount", [](auto& b) { patchInt32(b, headerAt(b) + 12, -5); }},
        Damage{"HugePictureCount", [](auto& b) { patchInt32(b, headerAt(b) + 8, 2000000000); }},
        Damage{"HugeMaskCount", [](auto& b) { patchInt32(b, headerAt(b) + 16, 2000000000); }},
        Damage{"HugeMelodyCount", [](auto& b) { patchInt32(b, headerAt(b) + 12, 2000000000); }},
        Damage{"TextsPastTheEnd", [](auto& b) { patchInt32(b, headerAt(b) + 60, 0x7FFFFFFF); }},
        Damage{"ItemTablePastTheEnd", [](auto& b) { patchInt32(b, headerAt(b) + 44, 0x40000000); }},
        Damage{"PackageLargerThanFile", [](auto& b) { patchInt32(b, headerAt(b), 0x7FFFFFF0); }},
        Damage{"PackageSmallerThanTrailer", [](auto& b) { patchInt32(b, headerAt(b), 100); }},
        Damage{"TextLengthPastTheEnd",
               [](auto& b) {
                   // The last text's length claims far more than the file holds.
                   const size_t lastText = headerAt(b) - 2;
                   // The last text is empty, so its two length bytes end right at the header. They
                   // now claim 65535 bytes.
                   b[lastText] = 0xFF;
                   b[lastText + 1] = 0xFF;
               }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PackageReader, MissingFileFails) {
    Package package;
    EXPECT_FALSE(readPackage("/nonexistent/glimmora/saver", ReadMode::Full, package).ok);
}

TEST(PackageReader, FailureMessageIsTheSystemsOwn) {
    EXPECT_STREQ(
        kPackageFailureMessage,
        "The screen saver can not run because of one of the following reasons:\r\n\r\n"
        "* The file is corrupted\r\n* Your computer is out of resources\r\n* Windows error");
}

}  // namespace
}  // namespace glimmora::test
