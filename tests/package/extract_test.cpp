/*
 * Runs Extract, TempFolder and their file-naming helpers against real files and compares what
 * lands on disk. The extraction tests put their data behind a short prefix in a source file, make
 * a request and read the target back, or check that a failure left none. The folder tests point
 * XDG_RUNTIME_DIR at a fresh directory first, since the folder's path is built from it, and put
 * the old value back afterwards. Forked processes supply the ids of ended and running runs, and
 * report back through their exit status.
 */
#include "package/extract.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <zlib.h>

#include <filesystem>

#include "package/temp_folder.h"
#include "tests/support/temp_dir.h"

namespace glimmora::test {
namespace {

std::vector<uint8_t> deflateBytes(const std::vector<uint8_t>& input) {
    uLongf size = compressBound(uLong(input.size()));
    // compressBound gives the worst case; compress then sets size to the length really used, and
    // the resize cuts the unused tail off.
    std::vector<uint8_t> out(size);
    compress(out.data(), &size, input.data(), uLong(input.size()));
    out.resize(size);
    return out;
}

std::vector<uint8_t> counting(size_t n) {
    std::vector<uint8_t> bytes(n);
    // i * 31 alone repeats every 256 bytes; the shifted term adds one per 512, so byte 0 is 0 and
    // byte 512 is 1, and data taken from the wrong block shows up.
    for (size_t i = 0; i < n; ++i) bytes[i] = uint8_t(i * 31 + (i >> 9));
    return bytes;
}

// A source file: 10 prefix bytes, then the data.
struct Source {
    // Must stay ahead of path and target, whose initialisers call it; members are initialised in
    // the order of declaration.
    TempDir dir;
    std::string path = dir.file("source");
    std::string target = dir.file("target");
    explicit Source(const std::vector<uint8_t>& data) {
        std::vector<uint8_t> bytes(10, 0xEE);
        bytes.insert(bytes.end(), data.begin(), data.end());
        writeBytes(path, bytes);
    }
    ExtractRequest request(bool compressed, int64_t storedSize, int64_t size) const {
        // The 10 is the data's offset and has to match the prefix length in the constructor.
        return {path, target, compressed, 10, storedSize, size};
    }
};

TEST(Extract, StoredCopiesSizeBytes) {
    const std::vector<uint8_t> data = counting(3000);
    Source source(data);
    // The stored size is 0 here, so the 1000 can only come from size.
    ASSERT_TRUE(Extract(source.request(false, 0, 1000)));
    EXPECT_EQ(readBytes(source.target), std::vector<uint8_t>(data.begin(), data.begin() + 1000));
}

TEST(Extract, StoredSizeZeroCopiesToTheEndOfTheSource) {
    const std::vector<uint8_t> data = counting(3000);
    Source source(data);
    ASSERT_TRUE(Extract(source.request(false, 0, 0)));
    EXPECT_EQ(readBytes(source.target), data);
}

TEST(Extract, StoredPastTheEndFailsAndLeavesNoFile) {
    Source source(counting(100));
    // The failed request must remove this file too, or its old bytes could be taken for the new
    // item.
    writeBytes(source.target, {1, 2, 3});  // a stale file of an earlier item
    EXPECT_FALSE(Extract(source.request(false, 0, 101)));
    EXPECT_FALSE(std::filesystem::exists(source.target));
}

struct InflateCase {
    const char* name;
    size_t streamBytes;  // what the stream inflates to
    int64_t size;        // what the record claims
    size_t expected;     // what lands in the file
};

class ExtractInflate : public ::testing::TestWithParam<InflateCase> {};

TEST_P(ExtractInflate, WritesWhatTheStreamGivesUpToSize) {
    const InflateCase& c = GetParam();
    const std::vector<uint8_t> plain = counting(c.streamBytes);
    const std::vector<uint8_t> stream = deflateBytes(plain);
    Source source(stream);
    // storedSize is the compressed length, while size only caps the output: 5000 bytes under a cap
    // of 1234 give 1234, and under 8000 give 5000.
    ASSERT_TRUE(Extract(source.request(true, int64_t(stream.size()), c.size)));
    EXPECT_EQ(readBytes(source.target),
              std::vector<uint8_t>(plain.begin(), plain.begin() + long(c.expected)));
}

// ClaimsTwoGigabytes asks for 2147483647 bytes from a stream holding 3145728; the file's length
// must follow the stream, and the short output still counts as success.
INSTANTIATE_TEST_SUITE_P(Cases, ExtractInflate,
                         ::testing::Values(InflateCase{"Exact", 5000, 5000, 5000},
                                           InflateCase{"StreamShorter", 5000, 8000, 5000},
                                           InflateCase{"StreamLonger", 5000, 1234, 1234},
                                           InflateCase{"ClaimsTwoGigabytes", 3 << 20, 0x7FFFFFFF,
                                                       3 << 20},
                                           InflateCase{"Empty", 0, 10, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Extract, CorruptOrTruncatedStreamFails) {
    std::vector<uint8_t> stream = deflateBytes(counting(100000));
    Source truncated(
        std::vector<uint8_t>(stream.begin(), stream.begin() + long(stream.size() / 2)));
    // The request claims just the half that is there, so the failure comes from the stream having
    // no end, not from a short source.
    EXPECT_FALSE(Extract(truncated.request(true, int64_t(stream.size() / 2), 100000)));
    EXPECT_FALSE(std::filesystem::exists(truncated.target));

    // XOR with a nonzero value is sure to change a byte. The length stays the same, so only
    // inflating can reveal the damage, by an invalid code or the closing checksum.
    stream[stream.size() / 3] ^= 0xFF;
    stream[stream.size() / 3 + 1] ^= 0x55;
    Source corrupt(stream);
    EXPECT_FALSE(Extract(corrupt.request(true, int64_t(stream.size()), 100000)));
    // Stored bytes claimed beyond the end of the source.
    Source shortSource(deflateBytes(counting(100)));
    EXPECT_FALSE(Extract(shortSource.request(true, 100000, 100)));
}

TEST(Extract, ReplacesASymlinkInsteadOfFollowingIt) {
    Source source(counting(50));
    const std::string victim = source.dir.file("victim");
    writeBytes(victim, {42});
    std::filesystem::create_symlink(victim, source.target);
    // Writing through the link would put 50 bytes into victim, which holds one.
    ASSERT_TRUE(Extract(source.request(false, 0, 50)));
    EXPECT_EQ(readBytes(victim), std::vector<uint8_t>{42});
    EXPECT_FALSE(std::filesystem::is_symlink(source.target));
    EXPECT_EQ(readBytes(source.target).size(), 50u);
}

class TempFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Building a std::string from a null getenv result is undefined, hence the test. Unset and
        // empty both become "", and TearDown unsets the variable for either.
        saved_ = std::getenv("XDG_RUNTIME_DIR") ? std::getenv("XDG_RUNTIME_DIR") : "";
        setenv("XDG_RUNTIME_DIR", base.path().c_str(), 1);
    }
    void TearDown() override {
        if (saved_.empty())
            unsetenv("XDG_RUNTIME_DIR");
        else
            setenv("XDG_RUNTIME_DIR", saved_.c_str(), 1);
    }
    std::string expected() const { return base.path() + "/glimmora-" + std::to_string(getuid()); }
    // getpid is read at each call, so in a forked child this names the child's folder. With user
    // 1000 and process 4321 it ends in /glimmora-1000/run-4321.
    std::string runFolder() const { return expected() + "/run-" + std::to_string(getpid()); }
    TempDir base;
    std::string saved_;
};

TEST_F(TempFolderTest, IsPrivateAndEndsWithASeparator) {
    const std::string folder = TempFolder();
    EXPECT_EQ(folder, runFolder() + "/");
    for (const std::string& path : {expected(), runFolder()}) {
        struct stat info = {};
        ASSERT_EQ(lstat(path.c_str(), &info), 0) << path;
        EXPECT_EQ(info.st_mode & 0777, 0700u) << path;
    }
    EXPECT_EQ(tempFilePath(kItemFilePrefix, ".jpg"), folder + "SSIMG.jpg");
    // Slashes in the extension become underscores, so it can't lead out of the folder.
    EXPECT_EQ(tempFilePath(kItemFilePrefix, "/../x"), folder + "SSIMG_.._x");
}

TEST_F(TempFolderTest, OpenFolderIsClosedAgain) {
    mkdir(expected().c_str(), 0777);
    // mkdir's mode is reduced by the umask, so chmod is needed to really open the folder.
    chmod(expected().c_str(), 0777);
    EXPECT_EQ(TempFolder(), runFolder() + "/");
    struct stat info = {};
    ASSERT_EQ(lstat(expected().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

// Two runs at once each have a folder of their own; one left by a process that
// has ended is removed, one of a process still running is kept.
TEST_F(TempFolderTest, EachRunHasItsOwnFolderAndThoseOfEndedRunsAreRemoved) {
    mkdir(expected().c_str(), 0700);
    const pid_t ended = fork();
    if (ended == 0) _exit(0);
    ASSERT_GT(ended, 0);
    // Until it is reaped, an ended child still holds its process id and could pass for running.
    waitpid(ended, nullptr, 0);
    const std::string endedFolder = expected() + "/run-" + std::to_string(ended);
    // The parent process is certain to be alive and is not this one.
    const std::string runningFolder = expected() + "/run-" + std::to_string(getppid());
    for (const std::string& folder : {endedFolder, runningFolder}) {
        std::filesystem::create_directory(folder);
        writeBytes(folder + "/SSIMG.jpg", {1, 2, 3});
    }
    // In a child, so that this process's once-per-run clean-up is its own.
    const pid_t child = fork();
    if (child == 0) {
        const std::string folder = TempFolder();
        const bool ok = folder == expected() + "/run-" + std::to_string(getpid()) + "/" &&
                        !std::filesystem::exists(endedFolder) &&
                        std::filesystem::exists(runningFolder + "/SSIMG.jpg");
        // A file still in the folder at the end goes with it; a process forked
        // from this one leaves the folder alone when it ends.
        writeBytes(folder + "SSLG.bmp", {1, 2, 3});
        const pid_t grandchild = fork();
        // std::exit runs the exit handlers inherited through fork, which _exit would skip; they
        // must not delete the folder of the child.
        if (grandchild == 0) std::exit(0);
        waitpid(grandchild, nullptr, 0);
        const bool kept = std::filesystem::exists(folder + "SSLG.bmp");
        std::exit(ok && kept ? 0 : 1);  // exit, not _exit: the run folder goes with the process
    }
    ASSERT_GT(child, 0);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_FALSE(std::filesystem::exists(expected() + "/run-" + std::to_string(child)));
    EXPECT_FALSE(std::filesystem::exists(endedFolder));
    EXPECT_TRUE(std::filesystem::exists(runningFolder + "/SSIMG.jpg"));
}

TEST_F(TempFolderTest, SymlinkAtTheNameIsNotUsed) {
    TempDir elsewhere;
    std::filesystem::create_symlink(elsewhere.path(), expected());
    const std::string folder = TempFolder();
    EXPECT_NE(folder, expected() + "/");
    // find gives 0 only when folder begins with the link's destination.
    EXPECT_NE(folder.find(elsewhere.path()), 0u);
    struct stat info = {};
    // The trailing separator is cut off because lstat would follow a link named with one.
    ASSERT_EQ(lstat(folder.substr(0, folder.size() - 1).c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST(MaskFileName, FollowsTheMaskType) {
    EXPECT_EQ(maskFileName(0), "SSMASK.bmp");
    EXPECT_EQ(maskFileName(1), "SSMASK.png");
    EXPECT_EQ(maskFileName(2), "SSMASK.gif");
    // A type above 2 gets the same name as 2.
    EXPECT_EQ(maskFileName(255), "SSMASK.gif");
}

}  // namespace
}  // namespace glimmora::test
