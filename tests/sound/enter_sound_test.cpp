/*
 * Extracts and plays the enter sounds of a small saver package against a fake player.
 * EnterSoundRun writes a package with a .wav and a .mp3 sound and reads it back; the tests hand
 * that package and the player to EnterSounds. Results are checked both in the files left in the
 * temporary folder and in the state of the player.
 */
#include "sound/enter_sound.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "package/reader.h"
#include "package/temp_folder.h"
#include "tests/package/package_fixture.h"
#include "tests/support/fake_media_player.h"

namespace glimmora::test {
namespace {

class EnterSoundRun {
  public:
    EnterSoundRun() {
        // TempFolder() lies below this directory, so soundFiles() sees only what this run
        // extracts.
        setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
        PackageContent c;
        c.texts.SaverName() = "Sounds";
        for (const char* ext : {".wav", ".mp3"}) {
            PackagedPiece<SoundRecord> sound;
            sound.record.SoundExt = ext;
            // The fill byte is the extension's first letter, 'w' or 'm', so the extracted bytes
            // tell which sound they came from.
            sound.data = payload(pattern(200, uint8_t(ext[1])), true);
            c.sounds.push_back(sound);
        }
        EXPECT_TRUE(writePackageFile(dir.file("saver"), c).ok);
        EXPECT_TRUE(readPackage(dir.file("saver"), ReadMode::Full, package).ok);
    }
    ~EnterSoundRun() { unsetenv("XDG_RUNTIME_DIR"); }

    std::vector<std::string> soundFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(TempFolder()))
            names.push_back(entry.path().filename().string());
        return names;
    }

    TempDir dir;
    Package package;
    FakeMediaPlayer player;
};

TEST(EnterSounds, EachSoundReplacesTheOneBeforeAndItsFile) {
    EnterSoundRun run;
    EnterSounds sounds(run.package, run.player);
    sounds.LoadEnterSound(0);
    EXPECT_EQ(run.soundFiles(), std::vector<std::string>{"SSSnd.wav"});
    EXPECT_EQ(readBytes(run.player.fileName()), pattern(200, 'w'));
    EXPECT_TRUE(run.player.playing);
    EXPECT_FALSE(run.player.notifying);
    sounds.LoadEnterSound(1);
    EXPECT_EQ(run.soundFiles(), std::vector<std::string>{"SSSnd.mp3"});
    EXPECT_EQ(run.player.played.size(), 2u);
    sounds.stop();
    EXPECT_TRUE(run.soundFiles().empty());
    EXPECT_FALSE(run.player.isOpen);
}

TEST(EnterSounds, ABadIndexOrUnopenableSoundPlaysNothing) {
    EnterSoundRun run;
    EnterSounds sounds(run.package, run.player);
    sounds.LoadEnterSound(5);
    sounds.LoadEnterSound(-2);
    // Sound 0 exists, but open() refuses its file, so play() must not follow.
    run.player.unopenable = {TempFolder() + "SSSnd.wav"};
    sounds.LoadEnterSound(0);
    EXPECT_TRUE(run.player.played.empty());
    sounds.stop();
    EXPECT_TRUE(run.soundFiles().empty());
}

}  // namespace
}  // namespace glimmora::test
