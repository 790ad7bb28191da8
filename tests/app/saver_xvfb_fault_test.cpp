// Faults injected into a running full-screen show on a private X server: the
// sound server killed in the middle of a melody, a media framework plugin
// missing for a clip, a full disk while items are extracted, the package
// file cut short or replaced, the X server going away, and SIGKILL. After
// each, the saver's stored settings are as they were, no extracted file is
// left in the private folder and the show went on (or ended, where the
// display is gone). docs/fault-injection.md has what these runs showed.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cctype>
#include <cstdio>

#include "tests/app/saver_xvfb_fixture.h"
#include "tests/support/null_sound_server.h"

namespace glimmora::test {
namespace {

// What the screen shows, as watched: an item's index, kClip while the white
// clip covers the middle, -1 for anything else (a transition, the backdrop).
constexpr int kClip = 10;

std::string itemTable(const std::string& file, const std::string& lines = {}) {
    return "[[item]]\nfile = \"" + file + "\"\n" + lines;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) result.push_back(line);
    return result;
}

// A clip of 64 x 48 white frames, three seconds, with a sound track (raw PCM
// in AVI) or without.
std::string whiteClip(bool withSound) {
    const std::string video = clipPipeline("white", 64, 48, 75, kAviEncoder);
    if (!withSound) return video;
    return "audiotestsrc num-buffers=110 ! audio/x-raw,rate=44100,channels=1 ! audioconvert ! "
           "mux. " +
           clipPipeline("white", 64, 48, 75, "avenc_mpeg4 ! avimux name=mux");
}

class SaverFaults : public SaverOnXvfb {
  protected:
    void SetUp() override {
        SaverOnXvfb::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // A sanitizer build's leak check lists the suppressions it used at
        // exit; the output checks here are about the player's own lines.
        const char* lsan = std::getenv("LSAN_OPTIONS");
        environment_["LSAN_OPTIONS"] =
            std::string(lsan ? lsan : "") + (lsan && *lsan ? ":" : "") + "print_suppressions=0";
        for (size_t i = 0; i < std::size(kItemColours); ++i)
            writeSolidPicture(dir_.file("show/item" + std::to_string(i) + ".png"), kItemColours[i],
                              160, 120, "PNG");
        // The saver's settings as its configuration dialog stores them: one
        // item every second, where the manifest says thirty. A show that
        // moves on every second has read them.
        std::filesystem::create_directories(dir_.file("config/Glimmora"));
        writeText(settingsFile(), kStoredSettings);
    }

    static constexpr const char* kStoredSettings =
        "[Software/Glimmora/Xvfb Show]\nSeconds=int:1\nEffectSpeed=int:10\n";
    std::string settingsFile() const { return dir_.file("config/Glimmora/Xvfb Show.conf"); }
    void expectStoredSettingsKept() const { EXPECT_EQ(readText(settingsFile()), kStoredSettings); }

    // Builds the show of the given item tables (and melodies) into out: a
    // saver, or with packageOnly a package file for --package.
    std::string buildShow(const std::string& body, bool packageOnly = false) {
        writeText(dir_.file("show/show.toml"),
                  "SaverName = \"Xvfb Show\"\nDisplayOrder = 0\nStretch = 1\nBackColor1 = 0\n"
                  "BackColor2 = 0\nSeconds = 30\nEffect = [115]\nEffectSpeed = 10\nLoop = true\n" +
                      exits(false, false, false, true) + body);
        const std::string out = dir_.file(packageOnly ? "show.glimmora" : "saver");
        const auto built =
            runCommand(kPack + " build " + dir_.file("show/show.toml") + " -o " + out +
                       (packageOnly ? " --package-only" : " --engine " + kPlayer));
        EXPECT_EQ(built.status, 0) << built.err;
        return out;
    }

    std::string runFolder(const ChildProcess& player) const {
        return privateTempFolder() + "/run-" + std::to_string(player.pid());
    }

    // What the screen shows now (see kClip).
    int shown() const {
        const RgbPicture screen = screenshot();
        if (screen.empty()) return -1;
        const uint32_t middle = screen.at(400, 300);
        bool white = true;
        for (int shift : {0, 8, 16}) white = white && ((middle >> shift) & 0xFF) > 0xD0;
        if (white) return kClip;
        return itemOnScreen(screen);
    }

    // The sequence of what the screen showed, each showing once, until it
    // holds count entries, the player ended or the time is up.
    std::vector<int> watch(size_t count, ChildProcess& player,
                           std::chrono::milliseconds timeout = 60s) const {
        std::vector<int> seen;
        waitUntil(
            [&] {
                const int now = shown();
                if (now >= 0 && (seen.empty() || seen.back() != now)) seen.push_back(now);
                return seen.size() >= count || !player.running();
            },
            timeout);
        return seen;
    }

    // Ends the show with ESC: it must still take input and end cleanly.
    void endWithEscape(ChildProcess& player) {
        ASSERT_TRUE(player.running()) << playerErrors();
        xdotool("key Escape");
        EXPECT_EQ(player.waitForExit(kLong), std::optional<int>(0)) << playerErrors();
    }
};

std::string describe(const std::vector<int>& seen) {
    std::string text;
    for (int s : seen) text += (s == kClip ? std::string("clip") : std::to_string(s)) + " ";
    return text;
}

double secondsSince(SteadyClock::time_point start) {
    return std::chrono::duration<double>(SteadyClock::now() - start).count();
}

// --- the sound server killed in the middle of a melody or a clip ----------------

// The MIDI melody reaches a private sound server until it is killed. The show
// goes on at once; its clip, which has a sound track, plays while no server
// answers; when a server answers again, the melody (which went on in time,
// unheard) is heard again, where it has got to. One line on stderr says what
// happened.
TEST_F(SaverFaults, SoundServerKilledMidMelodyTheShowGoesOnAndSoundComesBack) {
    if (!NullSoundServer::installed()) GTEST_SKIP() << "pulseaudio is not installed";
    writeBytes(dir_.file("show/tune.mid"), melodyMidi(90));
    ASSERT_TRUE(makeMedia(whiteClip(true), dir_.file("show/clip.avi")));
    const std::string saver =
        buildShow(itemTable("item0.png") + itemTable("clip.avi", "ItemStretch = 1\n") +
                  itemTable("item1.png") + "[[melody]]\nfile = \"tune.mid\"\n");
    auto sound = std::make_unique<NullSoundServer>(environment_, dir_.file("sound.log"));
    ASSERT_TRUE(waitUntil([&] { return sound->streams() == 0; }, kLong))
        << readText(dir_.file("sound.log"));
    auto player = startPlayer(saver, {"/s"});
    ASSERT_TRUE(waitUntil([&] { return sound->playingStreams("music") > 0; }, kLong))
        << playerErrors();
    ASSERT_TRUE(waitForItem(0)) << playerErrors();

    const int before = shown();
    sound->crash();
    const auto killed = SteadyClock::now();
    EXPECT_TRUE(waitUntil([&] { return shown() != before; }, kLong)) << playerErrors();
    std::cout << "[ figure ] the screen changed " << secondsSince(killed)
              << " s after the sound server was killed\n";
    const std::vector<int> away = watch(4, *player);
    EXPECT_NE(std::find(away.begin(), away.end(), kClip), away.end())
        << "the clip did not play while no sound server answered: " << describe(away) << "\n"
        << playerErrors();
    EXPECT_NE(std::find(away.begin(), away.end(), 1), away.end()) << describe(away);
    EXPECT_TRUE(player->running()) << playerErrors();

    sound = std::make_unique<NullSoundServer>(environment_, dir_.file("sound-again.log"));
    const auto back = SteadyClock::now();
    EXPECT_TRUE(waitUntil([&] { return sound->playingStreams("music") > 0; }, 30s))
        << "the melody was not heard on the server that came back\n"
        << playerErrors();
    std::cout << "[ figure ] the melody reached the restarted server after " << secondsSince(back)
              << " s\n";

    endWithEscape(*player);
    expectNoExtractedMedia();
    expectStoredSettingsKept();
    EXPECT_EQ(lines(playerErrors()),
              std::vector<std::string>{"The sound server stopped answering: media play without "
                                       "sound until it answers again."});
}

// The same in the middle of a clip with a sound track: the clip plays on
// (its picture keeps moving on the screen, its end comes in time), its sound
// comes back when the server does, and the show goes on after it.
TEST_F(SaverFaults, SoundServerKilledMidClipTheClipPlaysOnAndItsSoundComesBack) {
    if (!NullSoundServer::installed()) GTEST_SKIP() << "pulseaudio is not installed";
    // Eight seconds of white frames with a sound track.
    const std::string clip =
        "audiotestsrc num-buffers=345 ! audio/x-raw,rate=44100,channels=1 ! audioconvert ! "
        "mux. " +
        clipPipeline("white", 64, 48, 200, "avenc_mpeg4 ! avimux name=mux");
    ASSERT_TRUE(makeMedia(clip, dir_.file("show/clip.avi")));
    const std::string saver =
        buildShow(itemTable("item0.png") + itemTable("clip.avi", "ItemStretch = 1\n") +
                  itemTable("item1.png"));
    auto sound = std::make_unique<NullSoundServer>(environment_, dir_.file("sound.log"));
    ASSERT_TRUE(waitUntil([&] { return sound->streams() == 0; }, kLong))
        << readText(dir_.file("sound.log"));
    auto player = startPlayer(saver, {"/s"});
    ASSERT_TRUE(waitUntil([&] { return sound->playingStreams("video") > 0; }, kLong))
        << playerErrors();
    // The clip's sound can reach the server before its first frame the screen.
    ASSERT_TRUE(waitUntil([&] { return shown() == kClip; }, kLong)) << playerErrors();

    sound->crash();
    const auto killed = SteadyClock::now();
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(shown(), kClip) << "the clip ended with its sound\n" << playerErrors();
    EXPECT_TRUE(player->running()) << playerErrors();

    sound = std::make_unique<NullSoundServer>(environment_, dir_.file("sound-again.log"));
    EXPECT_TRUE(waitUntil([&] { return sound->playingStreams("video") > 0; }, 5s))
        << "the clip's sound did not come back\n"
        << playerErrors();
    std::cout << "[ figure ] the clip's sound came back " << secondsSince(killed)
              << " s after the server was killed (restarted after 1 s)\n";
    EXPECT_EQ(shown(), kClip) << playerErrors();
    // After the clip, in its own time, the show goes on.
    EXPECT_TRUE(waitForItem(1)) << playerErrors();
    std::cout << "[ figure ] the next item came " << secondsSince(killed)
              << " s after the server was killed\n";

    endWithEscape(*player);
    expectNoExtractedMedia();
    EXPECT_EQ(lines(playerErrors()),
              std::vector<std::string>{"The sound server stopped answering: media play without "
                                       "sound until it answers again."});
}

// --- every melody format reaches the sound server --------------------------------

struct MelodyCase {
    const char* name;  // the melody's file name
    std::function<bool(const std::string&)> make;
};

void PrintTo(const MelodyCase& c, std::ostream* out) {
    *out << c.name;
}

class MelodyFormat : public SaverFaults, public ::testing::WithParamInterface<MelodyCase> {};

// A show of two pictures and one melody, restricted as every show is: the
// melody plays into the session's sound server (a stream of the music role
// that is not corked).
TEST_P(MelodyFormat, TheMelodyIsHeard) {
    if (!NullSoundServer::installed()) GTEST_SKIP() << "pulseaudio is not installed";
    const MelodyCase& c = GetParam();
    ASSERT_TRUE(c.make(dir_.file(std::string("show/") + c.name)));
    const std::string saver = buildShow(itemTable("item0.png") + itemTable("item1.png") +
                                        "[[melody]]\nfile = \"" + c.name + "\"\n");
    NullSoundServer sound(environment_, dir_.file("sound.log"));
    ASSERT_TRUE(waitUntil([&] { return sound.streams() == 0; }, kLong))
        << readText(dir_.file("sound.log"));
    auto player = startPlayer(saver, {"/s"});
    EXPECT_TRUE(waitUntil([&] { return sound.playingStreams("music") > 0; }, kLong))
        << playerErrors() << sound.list().out;
    endWithEscape(*player);
    expectNoExtractedMedia();
    EXPECT_EQ(playerErrors(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Xvfb, MelodyFormat,
    ::testing::Values(
        MelodyCase{"tune.mid",
                   [](const std::string& path) {
                       writeBytes(path, melodyMidi(20));
                       return true;
                   }},
        MelodyCase{"tune.wav",
                   [](const std::string& path) { return makeMedia(wavPipeline(20000), path); }},
        MelodyCase{"tune.mp3",
                   [](const std::string& path) { return makeMedia(mp3Pipeline(20000), path); }},
        MelodyCase{"tune.ogg",
                   [](const std::string& path) { return makeMedia(oggPipeline(20000), path); }}),
    [](const ::testing::TestParamInfo<MelodyCase>& info) {
        std::string name = info.param.name;
        return name.substr(name.find('.') + 1);
    });

// --- a media framework plugin missing for a clip ---------------------------------

struct PluginCase {
    const char* name;
    // The framework's environment: what hides the clip's decoder.
    std::function<std::map<std::string, std::string>(const TempDir&)> environment;
    bool clipPlays;
};

void PrintTo(const PluginCase& c, std::ostream* out) {
    *out << c.name;
}

// GStreamer's plugin folder, each plugin but libav's (the MPEG-4 decoder's)
// linked into a folder of the test, with a registry of its own.
std::map<std::string, std::string> withoutLibav(const TempDir& dir) {
    std::string folder = runCommand("pkg-config --variable=pluginsdir gstreamer-1.0").out;
    while (!folder.empty() && std::isspace(static_cast<unsigned char>(folder.back())))
        folder.pop_back();
    if (folder.empty()) folder = "/usr/lib/x86_64-linux-gnu/gstreamer-1.0";
    const std::string plugins = dir.file("plugins");
    std::filesystem::create_directory(plugins);
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename() != "libgstlibav.so")
            std::filesystem::create_symlink(entry.path(),
                                            plugins + "/" + entry.path().filename().string());
    return {{"GST_PLUGIN_SYSTEM_PATH_1_0", plugins},
            {"GST_PLUGIN_PATH_1_0", ""},
            {"GST_PLUGIN_PATH", ""},
            {"GST_REGISTRY_1_0", dir.file("registry.bin")}};
}

class PluginMissing : public SaverFaults, public ::testing::WithParamInterface<PluginCase> {};

// A picture, a clip, a picture: without the clip's decoder the clip is
// skipped as a clip that fails is, pass after pass, and the show goes on;
// the media framework's warning about it is said once.
TEST_P(PluginMissing, TheClipIsSkippedAndTheShowGoesOn) {
    const PluginCase& c = GetParam();
    ASSERT_TRUE(makeMedia(whiteClip(false), dir_.file("show/clip.avi")));
    const std::string saver =
        buildShow(itemTable("item0.png") + itemTable("clip.avi", "ItemStretch = 1\n") +
                  itemTable("item1.png"));
    for (const auto& [name, value] : c.environment(dir_)) environment_[name] = value;
    auto player = startPlayer(saver, {"/s"});
    // Two passes: picture, clip (or the clip's turn), picture, twice.
    const std::vector<int> seen = watch(c.clipPlays ? 5 : 6, *player);
    std::cout << "[ figure ] " << c.name << ": " << describe(seen) << "\n";
    if (c.clipPlays) {
        EXPECT_NE(std::find(seen.begin(), seen.end(), kClip), seen.end()) << describe(seen);
    } else {
        EXPECT_EQ(seen, (std::vector<int>{0, 1, 0, 1, 0, 1})) << playerErrors();
        // Said once, not at every pass.
        EXPECT_EQ(occurrences(playerErrors(), "No decoder available"), 1u) << playerErrors();
    }
    endWithEscape(*player);
    expectNoExtractedMedia();
    expectStoredSettingsKept();
    std::cout << "[ stderr ] " << c.name << ":\n" << playerErrors();
}

INSTANTIATE_TEST_SUITE_P(
    Xvfb, PluginMissing,
    ::testing::Values(
        PluginCase{"DecoderInstalled",
                   [](const TempDir&) { return std::map<std::string, std::string>{}; }, true},
        PluginCase{"DecoderRankedNone",
                   [](const TempDir&) {
                       return std::map<std::string, std::string>{
                           {"GST_PLUGIN_FEATURE_RANK", "avdec_mpeg4:NONE"}};
                   },
                   false},
        PluginCase{"DecoderNotInstalled", withoutLibav, false}),
    [](const ::testing::TestParamInfo<PluginCase>& info) { return info.param.name; });

// --- the disk full while an item is extracted ------------------------------------

struct DiskCase {
    const char* name;
    long fileSizeLimit;  // bytes; 0 for none
    bool bigItemShown;
};

void PrintTo(const DiskCase& c, std::ostream* out) {
    *out << c.name;
}

class DiskFull : public SaverFaults, public ::testing::WithParamInterface<DiskCase> {};

// A large picture (a BMP of 1.4 MB once extracted) between two small ones.
// With a file size limit of 256 KiB and SIGXFSZ ignored, every write past it
// fails as on a full disk: the large item is skipped, its partial file gone,
// and the small ones go on; without the limit it shows.
TEST_P(DiskFull, TheItemIsSkippedItsPartialFileRemovedAndTheShowGoesOn) {
    const DiskCase& c = GetParam();
    writeSolidPicture(dir_.file("show/big.bmp"), kItemColours[2], 800, 600, "BMP");
    ASSERT_GT(std::filesystem::file_size(dir_.file("show/big.bmp")), 1000000u);
    const std::string saver =
        buildShow(itemTable("item0.png") + itemTable("big.bmp") + itemTable("item1.png"));
    std::unique_ptr<ChildProcess> player;
    if (c.fileSizeLimit > 0) {
        // prlimit and the shell exec the player: it keeps their process id.
        player = startPlayer("/usr/bin/prlimit",
                             {"--fsize=" + std::to_string(c.fileSizeLimit), "--", "/bin/sh", "-c",
                              "trap '' XFSZ; exec \"$0\" \"$@\"", saver, "/s"});
    } else {
        player = startPlayer(saver, {"/s"});
    }
    const std::vector<int> seen = watch(6, *player);
    std::cout << "[ figure ] " << c.name << ": " << describe(seen) << "\n";
    const bool bigShown = std::find(seen.begin(), seen.end(), 2) != seen.end();
    EXPECT_EQ(bigShown, c.bigItemShown) << describe(seen) << playerErrors();
    EXPECT_EQ(seen.size(), 6u) << describe(seen) << playerErrors();
    // Nothing half-written stays in the run folder.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(runFolder(*player), error))
        EXPECT_EQ(entry.path().filename().string().find(".part"), std::string::npos)
            << entry.path();
    endWithEscape(*player);
    expectNoExtractedMedia();
    expectStoredSettingsKept();
    std::cout << "[ stderr ] " << c.name << ":\n" << playerErrors();
}

INSTANTIATE_TEST_SUITE_P(Xvfb, DiskFull,
                         ::testing::Values(DiskCase{"NoLimit", 0, true},
                                           DiskCase{"FullAfter256KiB", 256 * 1024, false}),
                         [](const ::testing::TestParamInfo<DiskCase>& info) {
                             return info.param.name;
                         });

// --- the package file cut short or replaced while the show runs ------------------

enum class PackageChange { CutBeforeTheLastItem, ReplacedByOtherBytes };

void PrintTo(PackageChange change, std::ostream* out) {
    *out << (change == PackageChange::CutBeforeTheLastItem ? "CutBeforeTheLastItem"
                                                           : "ReplacedByOtherBytes");
}

class PackageChanged : public SaverFaults, public ::testing::WithParamInterface<PackageChange> {};

// `glimmora --package FILE /s` of three pictures. Cut short inside the third
// picture's data, the file still holds the first two: they go on in turn and
// the third is skipped. Replaced by bytes that are no package, it holds none:
// the screen keeps the last picture and the show still ends on ESC.
TEST_P(PackageChanged, ItemsThatCannotBeReadAreSkipped) {
    const PackageChange change = GetParam();
    const std::string package =
        buildShow(itemTable("item0.png") + itemTable("item1.png") + itemTable("item2.png"), true);
    const auto inspected = runCommand(kPack + " inspect " + package);
    ASSERT_EQ(inspected.status, 0) << inspected.err;
    const QJsonObject facts =
        QJsonDocument::fromJson(QByteArray::fromStdString(inspected.out)).object();
    const qint64 lastItem = qint64(facts["package_start"].toDouble()) +
                            qint64(facts["items"].toArray()[2].toObject()["Offset"].toDouble());
    ASSERT_GT(lastItem, 0) << inspected.out;

    auto player = startPlayer(kPlayer, {"--package", package, "/s"});
    ASSERT_TRUE(waitForItem(2)) << playerErrors();
    if (change == PackageChange::CutBeforeTheLastItem) {
        ASSERT_EQ(truncate(package.c_str(), lastItem + 1), 0);
    } else {
        writeText(dir_.file("other"), std::string(size_t(lastItem + 200), '\x5A'));
        ASSERT_EQ(rename(dir_.file("other").c_str(), package.c_str()), 0);
    }
    // A picture decoded ahead before the change may still show; after the
    // next first item, every showing is of what the file holds now.
    if (change == PackageChange::CutBeforeTheLastItem) {
        ASSERT_TRUE(waitForItem(0)) << playerErrors();
        const std::vector<int> seen = watch(5, *player);
        std::cout << "[ figure ] cut: " << describe(seen) << "\n";
        EXPECT_EQ(seen, (std::vector<int>{0, 1, 0, 1, 0})) << playerErrors();
    } else {
        // Nothing can be read any more: once a picture decoded ahead has
        // had its turn, the screen keeps one item, period after period.
        std::this_thread::sleep_for(3s);
        const int last = itemOnScreen(screenshot());
        EXPECT_GE(last, 0) << playerErrors();
        const std::vector<int> seen = watch(2, *player, 4s);
        std::cout << "[ figure ] replaced: " << describe(seen) << "over 4 s\n";
        EXPECT_EQ(seen, std::vector<int>{last}) << playerErrors();
    }
    endWithEscape(*player);
    expectNoExtractedMedia();
    expectStoredSettingsKept();
    std::cout << "[ stderr ]\n" << playerErrors();
}

INSTANTIATE_TEST_SUITE_P(Xvfb, PackageChanged,
                         ::testing::Values(PackageChange::CutBeforeTheLastItem,
                                           PackageChange::ReplacedByOtherBytes),
                         [](const ::testing::TestParamInfo<PackageChange>& info) {
                             return info.param == PackageChange::CutBeforeTheLastItem
                                        ? "CutBeforeTheLastItem"
                                        : "ReplacedByOtherBytes";
                         });

// --- the X server going away ------------------------------------------------------

// The show with a melody playing (its file in the run folder) loses its X
// server: the process ends at once, and its run folder goes with it.
TEST_F(SaverFaults, XServerGoneEndsTheRunAndItsFolderGoes) {
    ASSERT_TRUE(makeMedia(wavPipeline(60000), dir_.file("show/tune.wav")));
    const std::string saver = buildShow(itemTable("item0.png") + itemTable("item1.png") +
                                        "[[melody]]\nfile = \"tune.wav\"\n");
    auto player = startPlayer(saver, {"/s"});
    const std::string folder = runFolder(*player);
    ASSERT_TRUE(waitUntil([&] { return std::filesystem::exists(folder + "/SSSND.wav"); }, kLong))
        << playerErrors();
    ASSERT_TRUE(waitForItemChanges(1)) << playerErrors();

    const auto asked = SteadyClock::now();
    xvfb_.reset();  // ends the server (SIGTERM) and waits until it has gone
    const auto gone = SteadyClock::now();
    const std::optional<int> status = player->waitForExit(5s);
    const double ended = secondsSince(gone);
    EXPECT_TRUE(status.has_value()) << "still running 5 s after its X server went away";
    EXPECT_TRUE(waitUntil([&] { return !std::filesystem::exists(folder); }, 5s))
        << "left behind: " << folder;
    const double removed = secondsSince(gone);
    std::cout << "[ figure ] the X server took "
              << std::chrono::duration<double>(gone - asked).count()
              << " s to end; the player ended " << ended << " s and its run folder was gone "
              << removed << " s after that; exit status " << status.value_or(-999) << "\n";
    expectNoExtractedMedia();
    expectStoredSettingsKept();
    std::cout << "[ stderr ]\n" << playerErrors();
}

// --- SIGKILL ----------------------------------------------------------------------

struct KillCase {
    const char* name;
    bool wholeGroup;  // the show and its broker, as a session's end kills them
};

void PrintTo(const KillCase& c, std::ostream* out) {
    *out << c.name;
}

class KilledShow : public SaverFaults, public ::testing::WithParamInterface<KillCase> {};

// SIGKILL of the show alone: its broker, which outlives it, removes the run
// folder at once. SIGKILL of the show and its broker leaves the folder: the
// next run removes it (package/temp_folder.cpp; also
// tests/package/extract_test.cpp).
TEST_P(KilledShow, ItsFolderIsRemovedByItsBrokerOrTheNextRun) {
    const KillCase& c = GetParam();
    ASSERT_TRUE(makeMedia(wavPipeline(60000), dir_.file("show/tune.wav")));
    const std::string saver = buildShow(itemTable("item0.png") + itemTable("item1.png") +
                                        "[[melody]]\nfile = \"tune.wav\"\n");
    auto killed = startPlayer(saver, {"/s"});
    const std::string folder = runFolder(*killed);
    ASSERT_TRUE(waitUntil([&] { return std::filesystem::exists(folder + "/SSSND.wav"); }, kLong))
        << playerErrors();
    ::kill(c.wholeGroup ? -killed->pid() : killed->pid(), SIGKILL);
    EXPECT_EQ(killed->waitForExit(kLong), std::optional<int>(-SIGKILL));
    const auto at = SteadyClock::now();
    if (!c.wholeGroup) {
        EXPECT_TRUE(waitUntil([&] { return !std::filesystem::exists(folder); }, 5s))
            << "left behind: " << folder;
        std::cout << "[ figure ] run folder gone " << secondsSince(at) << " s after SIGKILL\n";
    } else {
        std::this_thread::sleep_for(1s);
        ASSERT_TRUE(std::filesystem::exists(folder + "/SSSND.wav"));
        auto next = startPlayer(saver, {"/s"});
        EXPECT_TRUE(waitUntil([&] { return !std::filesystem::exists(folder); }, kLong))
            << "the next run left " << folder;
        std::cout << "[ figure ] the next run removed the folder " << secondsSince(at)
                  << " s after SIGKILL (the next run started 1 s after it)\n";
        ASSERT_TRUE(waitForItem(0)) << playerErrors();
        endWithEscape(*next);
    }
    expectNoExtractedMedia();
    expectStoredSettingsKept();
}

INSTANTIATE_TEST_SUITE_P(Xvfb, KilledShow,
                         ::testing::Values(KillCase{"ShowAlone", false},
                                           KillCase{"ShowAndBroker", true}),
                         [](const ::testing::TestParamInfo<KillCase>& info) {
                             return info.param.name;
                         });

}  // namespace
}  // namespace glimmora::test
