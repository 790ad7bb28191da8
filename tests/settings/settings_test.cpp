/*
 * Takes settings through a file store in a temporary folder: package defaults come first, stored
 * values are laid over them, and a full set can be written back and read again. The tests also
 * cover the file itself, its order, name and place, and reads and writes that must fail. Two more
 * check the raw playlist functions and the exit rules of a presentation.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "settings/effective_settings.h"
#include "settings/file_settings_store.h"
#include "tests/support/temp_dir.h"

namespace glimmora::test {
namespace {

PackageHeader packageDefaults() {
    PackageHeader h;
    h.Seconds = 8;
    h.Stretch = 1;
    h.DisableTwoMonitors = 0;
    h.ExitMouseMove = 1;
    return h;
}

TEST(Settings, FirstRunTakesEverythingFromThePackage) {
    TempDir dir;
    FileSettingsStore store(dir.path());
    PackageTexts texts;
    texts.Effect() = "\x01\x02";
    EffectiveSettings settings = settingsFromPackage(packageDefaults(), texts);
    const EffectiveSettings before = settings;
    ASSERT_TRUE(overlayStoredSettings(store, "Demo", settings));
    // With nothing stored, the overlay succeeds and changes no field; an absent value is not an
    // error.
    EXPECT_EQ(settings, before);
    EXPECT_EQ(settings.Seconds, 8);
    EXPECT_FALSE(settings.UseCustomPlaylist);
    // Reading never creates anything.
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/Glimmora"));
}

TEST(Settings, StoredValuesReplaceDefaultsAndRoundTrip) {
    TempDir dir;
    FileSettingsStore store(dir.path());
    EffectiveSettings written = settingsFromPackage(packageDefaults(), {});
    written.Seconds = 3;
    written.DisableTwoMonitors = true;
    // Two of the five bytes are line feeds, which would break the value's line in the file if
    // written as they are.
    written.Effect = std::string("\x01\x0A\x78\\\n", 5);  // bytes that need escaping
    written.UseCustomPlaylist = true;
    ASSERT_TRUE(writeSettings(store, "Demo", written));

    // Starts again from the package defaults, so the values changed above can only come from the
    // file.
    EffectiveSettings read = settingsFromPackage(packageDefaults(), {});
    ASSERT_TRUE(overlayStoredSettings(store, "Demo", read));
    EXPECT_EQ(read, written);
    // Booleans are numbers; any non-zero number reads as true.
    ASSERT_TRUE(store.write(settingsKey("Demo"), {{"Loop", SettingValue::integer(7)}}));
    ASSERT_TRUE(overlayStoredSettings(store, "Demo", read));
    EXPECT_TRUE(read.Loop);
}

TEST(Settings, WritingFollowsTheTableOrder) {
    TempDir dir;
    FileSettingsStore store(dir.path());
    ASSERT_TRUE(writeSettings(store, "Demo", EffectiveSettings{}));
    const std::vector<uint8_t> bytes = readBytes(store.fileForKey(settingsKey("Demo")));
    const std::string text(bytes.begin(), bytes.end());
    size_t previous = 0;
    for (const SettingDescription& d : kSettingsTable) {
        // The line feed in front and the "=" behind tie the match to a whole name at the start of
        // a line, so a name that is part of another one is not found by mistake.
        const size_t at = text.find(std::string("\n") + d.name + "=");
        // This has to stop the test: npos is the largest size_t and would pass the order check
        // below.
        ASSERT_NE(at, std::string::npos) << d.name;
        EXPECT_GT(at, previous) << d.name;
        previous = at;
    }
}

// A wrong type is not converted, not even the text "5" for a number, and the error names the
// setting. The custom playlist differs: there a value of the wrong type merely counts as empty.
TEST(Settings, ValueOfTheWrongTypeFailsTheRead) {
    TempDir dir;
    FileSettingsStore store(dir.path());
    ASSERT_TRUE(store.write(settingsKey("Demo"), {{"Seconds", SettingValue::string("5")}}));
    EffectiveSettings settings;
    std::string error;
    EXPECT_FALSE(overlayStoredSettings(store, "Demo", settings, &error));
    EXPECT_NE(error.find("Seconds"), std::string::npos);
    // The reverse case, a number where text belongs, is stored under another name so that the bad
    // Seconds value cannot be what fails the read.
    ASSERT_TRUE(store.write(settingsKey("Other"), {{"Effect", SettingValue::integer(5)}}));
    EXPECT_FALSE(overlayStoredSettings(store, "Other", settings));
}

TEST(Settings, SaverNamesCannotLeaveTheSettingsFolder) {
    TempDir dir;
    FileSettingsStore store(dir.path());
    // The names try to climb out of the folder, add a folder level, bring in control characters or
    // give no name at all. Each must still be written, as a regular file directly inside Glimmora.
    for (const std::string& name :
         std::vector<std::string>{"../../escape", "..", "a/b", std::string("ctl\x01\n", 5), ""}) {
        ASSERT_TRUE(writeSettings(store, name, EffectiveSettings{})) << name;
        const std::filesystem::path file = store.fileForKey(settingsKey(name));
        EXPECT_EQ(file.parent_path(), std::filesystem::path(dir.path()) / "Glimmora") << name;
        EXPECT_TRUE(std::filesystem::is_regular_file(file)) << name;
    }
    // Only the settings files: nothing was written anywhere else.
    size_t entries = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path())) {
        (void)entry;
        ++entries;
    }
    // The Glimmora folder itself plus one file for each of the five names. Two names sharing a
    // file, or a stray file elsewhere under the folder, would change the sum.
    EXPECT_EQ(entries, 1u + 5u);
}

TEST(Settings, WritesAreAtomicAndKeepOtherSavers) {
    TempDir dir;
    FileSettingsStore store(dir.path());
    // Two names that sanitise to the same file keep their own keys.
    EffectiveSettings a, b;
    a.Seconds = 11;
    b.Seconds = 22;
    ASSERT_TRUE(writeSettings(store, "a/b", a));
    ASSERT_TRUE(writeSettings(store, "a_b", b));
    EffectiveSettings readA, readB;
    ASSERT_TRUE(overlayStoredSettings(store, "a/b", readA));
    // Both are read only after both writes, so a second write that replaced the whole file would
    // lose the 11 stored for "a/b".
    ASSERT_TRUE(overlayStoredSettings(store, "a_b", readB));
    EXPECT_EQ(readA.Seconds, 11);
    EXPECT_EQ(readB.Seconds, 22);
    // A temporary file that outlives its write would show up here by its different extension.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path() + "/Glimmora"))
        EXPECT_EQ(entry.path().extension(), ".conf") << "left behind: " << entry.path();
}

TEST(Settings, UnwritableFolderReportsFailure) {
    // A plain file where the settings folder should be: not even root can write there.
    TempDir dir;
    writeBytes(dir.file("plain"), {1});
    FileSettingsStore store(dir.file("plain"));
    EXPECT_FALSE(writeSettings(store, "Demo", EffectiveSettings{}));
}

// readPlaylist returns the list as stored, so the empty item1 keeps its place, where
// LoadCustomPlayList would leave it out. The missing item3 ends the reading before item4.
TEST(Playlist, StopsAtTheFirstMissingIndexAndKeepsEmptyEntries) {
    TempDir dir;
    FileSettingsStore store(dir.path());
    ASSERT_TRUE(store.write(playlistKey("Demo"), {{"item0", SettingValue::string("/music/a.ogg")},
                                                  {"item1", SettingValue::string("")},
                                                  {"item2", SettingValue::string("/music/c.ogg")},
                                                  {"item4", SettingValue::string("/never")}}));
    EXPECT_EQ(readPlaylist(store, "Demo"),
              (std::vector<std::string>{"/music/a.ogg", "", "/music/c.ogg"}));
    // Writing a shorter list removes the value just past it, so readers stop there.
    ASSERT_TRUE(writePlaylist(store, "Demo", {"/x.ogg"}));
    EXPECT_EQ(readPlaylist(store, "Demo"), std::vector<std::string>{"/x.ogg"});
}

TEST(Settings, PresentationEndsOnEscapeOnly) {
    EffectiveSettings s;
    // Every flag starts as the opposite of what is expected, so each of the four has to be set by
    // the call.
    s.ExitMouseMove = s.ExitMouseButton = s.ExitKeyboard = true;
    s.ExitESC = false;
    forcePresentationExitSettings(s);
    EXPECT_FALSE(s.ExitMouseMove || s.ExitMouseButton || s.ExitKeyboard);
    EXPECT_TRUE(s.ExitESC);
}

}  // namespace
}  // namespace glimmora::test
