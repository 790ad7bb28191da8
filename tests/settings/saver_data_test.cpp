/*
 * Loads package files through loadSaver and checks what arrives in SaverData: exit settings,
 * melodies or custom playlist, and the caption of a failed load. The fixture writes a package
 * whose saver name is "Loaded"; values a test stores under that name before loading override the
 * package's header.
 */
#include "settings/saver_data.h"

#include <gtest/gtest.h>

#include "settings/file_settings_store.h"
#include "tests/package/package_fixture.h"

namespace glimmora::test {
namespace {

struct Fixture {
    // Must stay the first member: file and store are built from its path, in declaration order.
    TempDir dir;
    std::string file = dir.file("saver");
    FileSettingsStore store{dir.path()};
    Random random{42};

    explicit Fixture(int melodies) {
        PackageContent c;
        c.texts.SaverName() = "Loaded";
        c.header.PlayOneRandom = 1;
        c.header.ExitMouseMove = 1;
        for (int i = 0; i < melodies; ++i) {
            PackagedPiece<MelodyRecord> melody;
            // The number in the extension tells the melodies apart, ".m0" being the first.
            melody.record.Ext = ".m" + std::to_string(i);
            melody.data = payload({uint8_t(i)}, false);
            c.melodies.push_back(melody);
        }
        EXPECT_TRUE(writePackageFile(file, c).ok);
    }
};

TEST(LoadSaver, PlayOneRandomKeepsOneMelody) {
    Fixture f(5);
    SaverData data;
    ASSERT_TRUE(loadSaver(f.file, ReadMode::Full, false, f.store, f.random, data).ok);
    EXPECT_EQ(data.melodyCount, 1);
    // Only the common prefix is checked, as the random pick decides which of the five remains.
    EXPECT_EQ(data.package.melodies[0].Ext.substr(0, 2), ".m");
}

TEST(LoadSaver, PlayOneRandomWithOneMelodyChangesNothing) {
    Fixture f(1);
    SaverData data;
    ASSERT_TRUE(loadSaver(f.file, ReadMode::Full, false, f.store, f.random, data).ok);
    EXPECT_EQ(data.melodyCount, 1);
    EXPECT_EQ(data.package.melodies[0].Ext, ".m0");
}

TEST(LoadSaver, CustomPlaylistReplacesTheMelodies) {
    Fixture f(5);
    // The header turns PlayOneRandom on, so it is switched off here to keep both playlist entries.
    ASSERT_TRUE(
        f.store.write(settingsKey("Loaded"), {{"UseCustomPlaylist", SettingValue::integer(1)},
                                              {"PlayOneRandom", SettingValue::integer(0)}}));
    ASSERT_TRUE(writePlaylist(f.store, "Loaded", {"/a.ogg", "/b.ogg"}));
    SaverData data;
    ASSERT_TRUE(loadSaver(f.file, ReadMode::Full, false, f.store, f.random, data).ok);
    EXPECT_EQ(data.melodyCount, 2);
    EXPECT_EQ(data.customPlaylist, (std::vector<std::string>{"/a.ogg", "/b.ogg"}));
}

TEST(LoadSaver, ConfigurationKeepsTheHeadersMelodyCount) {
    Fixture f(5);
    ASSERT_TRUE(
        f.store.write(settingsKey("Loaded"), {{"UseCustomPlaylist", SettingValue::integer(1)}}));
    SaverData data;
    ASSERT_TRUE(loadSaver(f.file, ReadMode::Configuration, false, f.store, f.random, data).ok);
    // A configuration read loads no melodies, so the count stays the header's 5 in spite of the
    // stored playlist flag and PlayOneRandom.
    EXPECT_EQ(data.melodyCount, 5);
    EXPECT_TRUE(data.package.melodies.empty());
}

TEST(LoadSaver, FailureCaptionIsTheSaverNameOnceKnown) {
    Fixture f(0);
    // Text where a number belongs fails the load after the package has supplied its name.
    ASSERT_TRUE(f.store.write(settingsKey("Loaded"), {{"Seconds", SettingValue::string("x")}}));
    SaverData data;
    SaverLoad load = loadSaver(f.file, ReadMode::Full, false, f.store, f.random, data);
    EXPECT_FALSE(load.ok);
    EXPECT_EQ(load.title, "Loaded");
    // Here no name can be read, so the general caption is expected, not the one from the load
    // before.
    load = loadSaver(f.dir.file("missing"), ReadMode::Full, false, f.store, f.random, data);
    EXPECT_FALSE(load.ok);
    EXPECT_EQ(load.title, "Screen Saver");
}

TEST(LoadSaver, PresentationForcesEscapeOnly) {
    Fixture f(0);
    SaverData data;
    ASSERT_TRUE(loadSaver(f.file, ReadMode::Full, true, f.store, f.random, data).ok);
    EXPECT_FALSE(data.settings.ExitMouseMove);
    EXPECT_TRUE(data.settings.ExitESC);
}

}  // namespace
}  // namespace glimmora::test
