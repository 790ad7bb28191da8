// A settings write that fails keeps the settings file as it was: a disk that
// fills up during the write (simulated with the file size limit, which holds
// for every user) and a settings file that exists but cannot be read.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>

#include "settings/effective_settings.h"
#include "settings/file_settings_store.h"
#include "tests/support/temp_dir.h"

namespace glimmora::test {
namespace {

// Files this process writes may not grow beyond `bytes` while it lives.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, previousHandler_);
    }

  private:
    rlimit saved_{};
    sighandler_t previousHandler_{};
};

TEST(SettingsWriteFailure, FullDiskKeepsThePreviousFile) {
    TempDir dir;
    FileSettingsStore store(dir.path());
    EffectiveSettings before;
    before.Seconds = 12;
    before.Effect = std::string(120, '\x07');
    ASSERT_TRUE(writeSettings(store, "Kept", before));
    ASSERT_TRUE(writePlaylist(store, "Kept", {"/music/a.ogg"}));
    const std::string file = store.fileForKey(settingsKey("Kept"));
    const std::vector<uint8_t> bytes = readBytes(file);

    EffectiveSettings after = before;
    after.Seconds = 30;
    {
        const FileSizeLimit limit(16);
        EXPECT_FALSE(writeSettings(store, "Kept", after));
    }
    EXPECT_EQ(readBytes(file), bytes);
    for (const auto& entry : std::filesystem::directory_iterator(dir.path() + "/Glimmora"))
        EXPECT_EQ(entry.path().string(), file) << "left behind";
}

TEST(SettingsWriteFailure, UnreadableFileIsNotReplaced) {
    TempDir dir;
    FileSettingsStore store(dir.path());
    ASSERT_TRUE(writeSettings(store, "Looped", EffectiveSettings{}));
    // A link to itself: it exists, and no one can read through it.
    const std::string file = store.fileForKey(settingsKey("Looped"));
    std::filesystem::remove(file);
    std::filesystem::create_symlink(std::filesystem::path(file).filename(), file);
    EXPECT_FALSE(writeSettings(store, "Looped", EffectiveSettings{}));
    EXPECT_TRUE(std::filesystem::is_symlink(file));
}

}  // namespace
}  // namespace glimmora::test
