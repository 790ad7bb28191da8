// glimmora-render show with melodies and a clip on a machine without sound:
// the run prints nothing of the sound libraries' search for a device and
// leaves no sound server's folder behind, and a damaged melody is skipped
// without taking the good one after it along.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/gif_writer.h"
#include "tests/support/media_files.h"
#include "tests/support/run_command.h"

namespace glimmora::test {
namespace {

const std::string kPack = std::string(GLIMMORA_BINARY_DIR) + "/glimmora-pack";
const std::string kRender = std::string(GLIMMORA_BINARY_DIR) + "/glimmora-render";
const std::string kPlayer = std::string(GLIMMORA_BINARY_DIR) + "/glimmora";

// Headless and without a sound server: the one named does not exist, and the
// runtime folder is the test's own. A sanitizer build's leak check is asked
// not to list the suppressions it used: the output is checked here.
std::string quietRender(const TempDir& dir) {
    std::filesystem::create_directory(dir.file("runtime"));
    std::filesystem::permissions(dir.file("runtime"), std::filesystem::perms::owner_all);
    return "XDG_RUNTIME_DIR=" + dir.file("runtime") +
           " PULSE_SERVER=unix:" + dir.file("no-server") +
           " LSAN_OPTIONS=${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0"
           " QT_QPA_PLATFORM=offscreen DISPLAY= " +
           kRender;
}

std::vector<std::string> lines(const std::string& path) {
    std::vector<std::string> result;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) result.push_back(line.substr(10));
    return result;
}

void writeManifest(const TempDir& dir, const std::string& manifest) {
    writeBytes(dir.file("show.toml"), std::vector<uint8_t>(manifest.begin(), manifest.end()));
}

TEST(RenderMediaCli, AShowWithSoundAndAClipPrintsNothingOfTheSoundSystem) {
    TempDir dir;
    ASSERT_TRUE(makeMedia(clipPipeline("blue", 32, 24, 25, kAviEncoder), dir.file("clip.avi")));
    ASSERT_TRUE(makeMedia(wavPipeline(500), dir.file("tune.wav")));
    ASSERT_TRUE(makeMedia(wavPipeline(300), dir.file("enter.wav")));
    writeBytes(dir.file("tune.mid"), shortMidi());
    writeManifest(dir,
                  "SaverName = \"Quiet\"\nSeconds = 1\nLoop = true\n"
                  "[[item]]\nfile = \"clip.avi\"\n[[item]]\nfile = \"clip.avi\"\nSoundIndex = 0\n"
                  "[[sound]]\nfile = \"enter.wav\"\n"
                  "[[melody]]\nfile = \"tune.wav\"\n[[melody]]\nfile = \"tune.mid\"\n");
    ASSERT_EQ(runCommand(kPack + " build " + dir.file("show.toml") + " -o " + dir.file("saver") +
                         " --engine " + kPlayer)
                  .status,
              0);
    const auto rendered = runCommand(quietRender(dir) + " show " + dir.file("saver") +
                                     " --size 64x48 --seconds 4 --out " + dir.file("frames"));
    ASSERT_EQ(rendered.status, 0) << rendered.err;
    EXPECT_EQ(rendered.err, "");
    for (const char* noise : {"ALSA", "AL lib", "Failed to connect", "PulseAudio"})
        EXPECT_EQ(rendered.out.find(noise), std::string::npos) << rendered.out;
    EXPECT_FALSE(std::filesystem::exists(dir.file("runtime/pulse")));
    // The media were timed all the same: the clip and both melodies started.
    const std::vector<std::string> events = lines(dir.file("frames/audio.log"));
    for (const char* event : {"start video 0", "start melody 0", "start melody 1"})
        EXPECT_NE(std::find(events.begin(), events.end(), event), events.end()) << event;
}

TEST(RenderMediaCli, OnlyTheDamagedMelodiesAreSkipped) {
    TempDir dir;
    std::vector<uint8_t> cutMidi = shortMidi();
    cutMidi.erase(cutMidi.end() - 10, cutMidi.end());  // the track ends in the middle of a note
    std::vector<uint8_t> junk(8192);
    for (size_t i = 0; i < junk.size(); ++i) junk[i] = uint8_t((i * 2654435761u) >> 13);
    writeBytes(dir.file("still.gif"), writeGif(16, 12, {solidFrame(0, 0, 16, 12, 1)}, false));
    std::string manifest =
        "SaverName = \"Melodies\"\nSeconds = 5\nLoop = false\n"
        "[[item]]\nfile = \"still.gif\"\n";
    for (const char* name : {"1.wav", "2.mid", "3.wav", "4.ogg", "5.wav", "6.wav"}) {
        const std::string file = name;
        if (file.ends_with(".wav"))
            ASSERT_TRUE(makeMedia(wavPipeline(300), dir.file(name)));
        else
            writeBytes(dir.file(name), file.ends_with(".mid") ? cutMidi : junk);
        manifest += "[[melody]]\nfile = \"" + file + "\"\n";
    }
    writeManifest(dir, manifest);
    ASSERT_EQ(runCommand(kPack + " build " + dir.file("show.toml") + " -o " + dir.file("saver") +
                         " --engine " + kPlayer)
                  .status,
              0);
    const auto rendered = runCommand(quietRender(dir) + " show " + dir.file("saver") +
                                     " --size 32x24 --seconds 3 --out " + dir.file("frames"));
    ASSERT_EQ(rendered.status, 0) << rendered.err;
    std::vector<std::string> melodies;
    for (const std::string& event : lines(dir.file("frames/audio.log")))
        if (event.find("melody") != std::string::npos) melodies.push_back(event);
    EXPECT_EQ(melodies, (std::vector<std::string>{"start melody 0", "end melody 0", "fail melody 1",
                                                  "start melody 2", "end melody 2", "fail melody 3",
                                                  "start melody 4", "end melody 4",
                                                  "start melody 5", "end melody 5"}));
}

}  // namespace
}  // namespace glimmora::test
