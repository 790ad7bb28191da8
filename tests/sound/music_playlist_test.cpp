/*
 * Drives MusicPlaylist with a fake player in place of real sound, so a test decides when and how
 * each play ends and then reads the order of plays from the files the player was given. MusicRun
 * writes a package and settings, loads both and builds the playlist. A test calls startMusic and
 * then ends plays one by one, each end making the playlist choose its next melody or stop. One
 * seeded Random serves both loading and playlist, which makes shuffled orders repeatable.
 */
#include "sound/music_playlist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "package/temp_folder.h"
#include "settings/memory_settings_store.h"
#include "tests/package/package_fixture.h"
#include "tests/support/fake_media_player.h"

namespace glimmora::test {
namespace {

struct MusicSetup {
    int melodies = 3;
    bool loop = false;
    bool shuffle = false;
    bool oneRandom = false;
    bool mute = false;
    // Custom playlist entries; "" stays empty, "missing" names no file, any
    // other name is made as a file in the test folder.
    std::vector<std::string> custom = {};
    // Separate from `custom`, so that a playlist switched on but holding no entries can be set up
    // too.
    bool useCustom = false;
    uint64_t seed = 3;
};

// A saver with `melodies` built-in melodies ".m0", ".m1", ... whose extracted
// files are named by their index, loaded with the setup's settings; the
// private temporary folder lives in the test's own folder.
class MusicRun {
  public:
    explicit MusicRun(const MusicSetup& setup) : random(setup.seed) {
        setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
        PackageContent c;
        c.texts.SaverName() = "Music";
        for (int i = 0; i < setup.melodies; ++i) {
            PackagedPiece<MelodyRecord> melody;
            melody.record.Ext = ".m" + std::to_string(i);
            melody.data = payload(pattern(300, uint8_t(i)), i % 2 == 0);
            c.melodies.push_back(melody);
        }
        EXPECT_TRUE(writePackageFile(dir.file("saver"), c).ok);
        std::vector<std::pair<std::string, SettingValue>> values = {
            {"Loop", SettingValue::integer(setup.loop)},
            {"ShuffleMelody", SettingValue::integer(setup.shuffle)},
            {"PlayOneRandom", SettingValue::integer(setup.oneRandom)},
            {"Mute", SettingValue::integer(setup.mute)},
            {"UseCustomPlaylist", SettingValue::integer(setup.useCustom)}};
        // Settings and playlist are stored under "Music", the saver name in the package, and must
        // be in the store before loadSaver runs, or the load would not find them.
        EXPECT_TRUE(store.write(settingsKey("Music"), values));
        std::vector<std::string> entries;
        for (const std::string& name : setup.custom) {
            if (name.empty()) {
                entries.push_back("");
                continue;
            }
            // A "missing" entry still gets a full path in the list; only the file itself is not
            // made.
            entries.push_back(dir.file(name));
            if (name != "missing") writeBytes(dir.file(name), {1, 2, 3});
        }
        if (setup.useCustom) {
            EXPECT_TRUE(writePlaylist(store, "Music", entries));
        }
        EXPECT_TRUE(loadSaver(dir.file("saver"), ReadMode::Full, false, store, random, data).ok);
        playlist = std::make_unique<MusicPlaylist>(data, player, random);
    }
    ~MusicRun() { unsetenv("XDG_RUNTIME_DIR"); }

    // The melodies played so far: the built-in index, or the custom file name.
    std::vector<std::string> played() const {
        std::vector<std::string> names;
        for (const std::string& path : player.played) {
            const std::string file = std::filesystem::path(path).filename().string();
            // "SSSND.m" has 7 characters, so "SSSND.m2" becomes "2", while a custom "b.mid" keeps
            // its name.
            names.push_back(file.starts_with("SSSND.m") ? file.substr(7) : file);
        }
        return names;
    }
    // Melody files of ours in the private temporary folder.
    int melodyFilesOnDisk() const {
        int n = 0;
        for (const auto& entry : std::filesystem::directory_iterator(TempFolder()))
            n += entry.path().filename().string().starts_with("SSSND");
        return n;
    }
    // Ends `count` melodies successfully, one after another.
    void playThrough(int count) {
        // Stops early once nothing plays, so a count larger than the list is harmless and shows
        // that the music really ended. The check before each end catches a melody file left behind
        // when the next one was extracted.
        for (int i = 0; i < count && player.playing; ++i) {
            EXPECT_LE(melodyFilesOnDisk(), 1);
            player.finish(PlayResult::Successful);
        }
    }

    // Members are destroyed in reverse order: the playlist goes first, while the player, data and
    // random it was built with still exist, and the folder goes last.
    TempDir dir;
    MemorySettingsStore store;
    Random random;
    SaverData data;
    FakeMediaPlayer player;
    std::unique_ptr<MusicPlaylist> playlist;
};

using Names = std::vector<std::string>;

TEST(MusicPlaylist, SequentialWithoutLoopPlaysEachOnceThenStops) {
    MusicRun run({.melodies = 3});
    run.playlist->startMusic();
    run.playThrough(10);
    EXPECT_EQ(run.played(), (Names{"0", "1", "2"}));
    EXPECT_FALSE(run.player.playing);
    // One past the last melody, not back at 0.
    EXPECT_EQ(run.playlist->currentMelodyIndex(), 3);
    EXPECT_EQ(run.melodyFilesOnDisk(), 0);
}

TEST(MusicPlaylist, LoopWithOneMelodyExtractsItAfreshEveryTime) {
    MusicRun run({.melodies = 1, .loop = true});
    run.playlist->startMusic();
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(run.melodyFilesOnDisk(), 1);
        // The content is compared on every round, so a file left empty or cut short by a repeat
        // would show.
        EXPECT_EQ(readBytes(run.player.fileName()), pattern(300, 0));
        run.player.finish();
    }
    EXPECT_EQ(run.played(), (Names{"0", "0", "0", "0", "0"}));
}

TEST(MusicPlaylist, SequentialLoopWraps) {
    MusicRun run({.melodies = 3, .loop = true});
    run.playlist->startMusic();
    // The start gives one play and each of the six ends one more: seven in all.
    run.playThrough(6);
    EXPECT_EQ(run.played(), (Names{"0", "1", "2", "0", "1", "2", "0"}));
}

// Each pass of a shuffled order holds every melody exactly once.
void expectPasses(const Names& played, int melodies, int passes) {
    ASSERT_EQ(played.size(), size_t(melodies * passes));
    for (int p = 0; p < passes; ++p) {
        Names pass(played.begin() + p * melodies, played.begin() + (p + 1) * melodies);
        // Names sort as text and `all` is built in number order; the two agree only up to ten
        // melodies, since "10" sorts before "2".
        std::sort(pass.begin(), pass.end());
        Names all;
        for (int i = 0; i < melodies; ++i) all.push_back(std::to_string(i));
        EXPECT_EQ(pass, all) << "pass " << p;
    }
}

TEST(MusicPlaylist, ShuffleWithoutLoopPlaysEachMelodyOnceThenStops) {
    for (uint64_t seed : {1, 2, 3, 4}) {
        MusicRun run({.melodies = 5, .shuffle = true, .seed = seed});
        run.playlist->startMusic();
        run.playThrough(20);
        expectPasses(run.played(), 5, 1);
        EXPECT_FALSE(run.player.playing);
        // A finished shuffle leaves -1, unlike the sequential order, which leaves the melody
        // count.
        EXPECT_EQ(run.playlist->currentMelodyIndex(), -1);
    }
}

TEST(MusicPlaylist, ShuffleWithLoopDrawsANewOrderEveryPass) {
    MusicRun run({.melodies = 5, .loop = true, .shuffle = true, .seed = 11});
    run.playlist->startMusic();
    // One play from the start and 14 from the ends make 15, exactly three passes of five.
    run.playThrough(14);
    expectPasses(run.played(), 5, 3);
    const Names played = run.played();
    // Two passes may happen to match; only three equal ones fail the test.
    EXPECT_FALSE(std::equal(played.begin(), played.begin() + 5, played.begin() + 5) &&
                 std::equal(played.begin() + 5, played.begin() + 10, played.begin() + 10))
        << "three passes in the same order";
}

TEST(MusicPlaylist, ShuffleDrawsAsTheRefillRuleSays) {
    // Refill: 0..n-1, then position j swapped with Random(n) for j = 0..n-1;
    // melodies are taken from the end.
    MusicRun run({.melodies = 4, .shuffle = true, .seed = 99});
    // Has the playlist's seed, so it matches only while loading the saver draws no number before
    // the shuffle does.
    Random mirror(99);
    std::vector<int32_t> order = {0, 1, 2, 3};
    // With draws 2, 0, 3, 1 the order goes 2103, 1203, 1230, 1032, and is played from the back as
    // 2, 3, 0, 1.
    for (int j = 0; j < 4; ++j) std::swap(order[size_t(j)], order[size_t(mirror.next(4))]);
    run.playlist->startMusic();
    run.playThrough(4);
    Names expected;
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        expected.push_back(std::to_string(*it));
    EXPECT_EQ(run.played(), expected);
}

TEST(MusicPlaylist, PlayOneRandomPlaysOnlyTheDrawnMelody) {
    struct Case {
        int melodies;
        bool loop;
        size_t plays;
    };
    for (const Case& c :
         {Case{1, false, 1}, Case{1, true, 4}, Case{5, false, 1}, Case{5, true, 4}}) {
        MusicRun run({.melodies = c.melodies, .loop = c.loop, .oneRandom = true, .seed = 5});
        run.playlist->startMusic();
        // Three ends after the start give four plays with loop; without it the first end stops the
        // music and leaves one.
        run.playThrough(3);
        const Names played = run.played();
        ASSERT_EQ(played.size(), c.plays) << c.melodies << " melodies, loop " << c.loop;
        EXPECT_TRUE(std::all_of(played.begin(), played.end(),
                                [&](const std::string& n) { return n == played[0]; }));
        if (c.melodies == 1) {
            EXPECT_EQ(played[0], "0");
        }
    }
}

TEST(MusicPlaylist, CustomPlaylistPlaysTheUsersFilesAndDeletesNone) {
    // The package still holds its three default melodies, so the expected names also show that the
    // custom list replaces them.
    MusicRun run({.loop = true, .custom = {"a.ogg", "b.mid"}, .useCustom = true});
    run.playlist->startMusic();
    run.playThrough(3);
    EXPECT_EQ(run.played(), (Names{"a.ogg", "b.mid", "a.ogg", "b.mid"}));
    run.playlist->stopMusic();
    EXPECT_TRUE(std::filesystem::exists(run.dir.file("a.ogg")));
    EXPECT_TRUE(std::filesystem::exists(run.dir.file("b.mid")));
}

TEST(MusicPlaylist, CustomPlaylistSkipsEmptyAndMissingEntries) {
    MusicRun run({.custom = {"", "a.ogg", "missing", "b.mid"}, .useCustom = true});
    run.playlist->startMusic();
    run.playThrough(5);
    EXPECT_EQ(run.played(), (Names{"a.ogg", "b.mid"}));
}

TEST(MusicPlaylist, NothingPlayableStopsTheMusicWithoutLooping) {
    MusicRun run({.loop = true, .custom = {"", "missing"}, .useCustom = true});
    // With loop on and no entry playable, startMusic has to give up after trying the list; going
    // round again would never return.
    run.playlist->startMusic();
    EXPECT_TRUE(run.played().empty());
    MusicRun empty({.loop = true, .useCustom = true});
    EXPECT_EQ(empty.playlist->melodyCount(), 0);
    empty.playlist->startMusic();
    EXPECT_TRUE(empty.played().empty());
}

TEST(MusicPlaylist, PlaysCutShortDoNotAdvance) {
    MusicRun run({.melodies = 3});
    run.playlist->startMusic();
    for (PlayResult cut : {PlayResult::Superseded, PlayResult::Aborted}) {
        // Called directly, past the player, so the fake goes on playing melody 0 and its file must
        // stay on disk.
        run.playlist->SndPlayNotify(cut);
        EXPECT_EQ(run.playlist->currentMelodyIndex(), 0);
        EXPECT_EQ(run.melodyFilesOnDisk(), 1);
    }
    EXPECT_EQ(run.played(), (Names{"0"}));
    run.player.finish();
    EXPECT_EQ(run.played(), (Names{"0", "1"}));
}

TEST(MusicPlaylist, AFailedPlayIsSkippedAndAFailingPassStops) {
    MusicRun run({.melodies = 3, .loop = true});
    run.playlist->startMusic();
    run.player.finish(PlayResult::Failed);
    EXPECT_EQ(run.played(), (Names{"0", "1"}));
    run.player.finish(PlayResult::Failed);
    run.player.finish(PlayResult::Failed);
    // Three failures in a row cover the whole list, so the music stops despite loop instead of
    // returning to melody 0.
    EXPECT_EQ(run.played(), (Names{"0", "1", "2"}));
    EXPECT_EQ(run.melodyFilesOnDisk(), 0);
}

// Damaged melodies between good ones (a MIDI file cut short, random bytes
// named ".ogg") open but fail when played; only they are skipped.
TEST(MusicPlaylist, OnlyTheMelodiesThatFailAreSkipped) {
    MusicRun run({.melodies = 6});
    run.player.unplayable = {TempFolder() + "SSSND.m1", TempFolder() + "SSSND.m3"};
    run.playlist->startMusic();
    // A melody that failed is no longer playing but still owes its report, so `playing` alone
    // would end this loop at melody 1. The limit of 10 keeps a playlist that never stops from
    // hanging the test.
    for (int i = 0; i < 10 && (run.player.playing || run.player.notifying); ++i) {
        run.player.deliverPending();  // a failure is reported from the event loop
        if (run.player.playing) run.player.finish();
    }
    run.player.deliverPending();
    // Melodies 1 and 3 are listed because they were opened and started; one that cannot be opened
    // never gets into this list.
    EXPECT_EQ(run.played(), (Names{"0", "1", "2", "3", "4", "5"}));
    EXPECT_FALSE(run.player.playing);
    EXPECT_EQ(run.melodyFilesOnDisk(), 0);
}

TEST(MusicPlaylist, UnopenableMelodyIsSkipped) {
    MusicRun run({.melodies = 3});
    run.player.unopenable = {TempFolder() + "SSSND.m0"};
    run.playlist->startMusic();
    // The skip happens inside startMusic itself, with no end of play needed to move on.
    EXPECT_EQ(run.played(), (Names{"1"}));
}

TEST(MusicPlaylist, MuteKeepsEverythingSilent) {
    MusicRun run({.melodies = 3, .shuffle = true, .mute = true});
    run.playlist->startMusic();
    EXPECT_TRUE(run.played().empty());
    // Muted music does not even extract a melody.
    EXPECT_EQ(run.melodyFilesOnDisk(), 0);
}

TEST(MusicPlaylist, StopMusicClosesWithoutNotificationAndDeletesTheMelody) {
    MusicRun run({.melodies = 2});
    bool notified = false;
    run.playlist->startMusic();
    // Takes the place of the handler in use, so any report caused by stopMusic would set the flag;
    // deliverPending then brings out one that was only queued.
    run.player.setEndOfPlayHandler([&](PlayResult) { notified = true; });
    run.playlist->stopMusic();
    run.player.deliverPending();
    EXPECT_FALSE(notified);
    EXPECT_FALSE(run.player.isOpen);
    EXPECT_EQ(run.melodyFilesOnDisk(), 0);
}

}  // namespace
}  // namespace glimmora::test
