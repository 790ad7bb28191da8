#include "platform/gst_media_player.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "tests/support/media_files.h"
#include "tests/support/qt_application.h"
#include "tests/support/wait_until.h"

namespace glimmora::test {
namespace {

using namespace std::chrono_literals;

size_t threadsOfProcess() {
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator("/proc/self/task"))
        ++count;
    return count;
}

// The threads of the process whose name starts with prefix.
size_t threadsNamed(const std::string& prefix) {
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(entry.path() / "comm");
        std::string name;
        if (std::getline(comm, name) && name.rfind(prefix, 0) == 0) ++count;
    }
    return count;
}

// Runs the event loop for about ms milliseconds.
void runEventLoop(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

class GstMedia : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ensureQtApplication(); }

    // Runs the event loop until the player reports n ends of play, or a
    // generous limit passes (then the test fails: a play must never hang).
    static std::vector<PlayResult> waitForEnds(GstMediaPlayer& player, size_t n = 1) {
        std::vector<PlayResult> results;
        QEventLoop loop;
        player.setEndOfPlayHandler([&](PlayResult r) {
            results.push_back(r);
            if (results.size() >= n) loop.quit();
        });
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        loop.exec();
        return results;
    }

    TempDir dir;
};

// Every format a show plays: the melodies' (MIDI first: the demo's melody is
// one), and the clips', each to its end of media (WMV's too).
TEST_F(GstMedia, EveryFormatPlaysToItsEnd) {
    struct Case {
        const char* name;
        std::string pipeline;  // empty: the MIDI file; "ffmpeg": an MPEG-1 clip
        bool video;
    };
    const Case cases[] = {
        {"a.mid", "", false},
        {"a.wav", wavPipeline(), false},
        {"a.mp3", mp3Pipeline(), false},
        {"a.ogg", oggPipeline(), false},
        {"a.avi", clipPipeline("red", 64, 48, 10, kAviEncoder), true},
        {"a.wmv", clipPipeline("green", 64, 48, 10, kWmvEncoder), true},
        {"a.asf", clipPipeline("blue", 64, 48, 10, kWmvEncoder), true},
        {"a.mpg", "ffmpeg", true},
        {"a.mp4", clipPipeline("red", 64, 48, 10, kMp4Encoder), true},
        {"a.webm", clipPipeline("green", 64, 48, 10, kWebmEncoder), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(c.name);
        if (c.pipeline.empty())
            writeBytes(path, shortMidi());
        else if (c.pipeline == "ffmpeg")
            ASSERT_TRUE(makeMpegClip(path, 64, 48, 10));
        else
            ASSERT_TRUE(makeMedia(c.pipeline, path));
        GstMediaPlayer player{MediaRole::Music};
        std::optional<VideoSize> reported;
        player.setVideoSizeHandler([&](VideoSize size) { reported = size; });
        player.setFileName(path);
        ASSERT_TRUE(player.open());
        player.play(true);
        EXPECT_EQ(waitForEnds(player), std::vector<PlayResult>{PlayResult::Successful});
        if (c.video) {
            ASSERT_TRUE(reported.has_value());
            EXPECT_EQ(*reported, (VideoSize{64, 48}));
            EXPECT_EQ(player.naturalSize(), (VideoSize{64, 48}));
        } else {
            EXPECT_FALSE(reported.has_value());
        }
        player.close(false);
    }
}

TEST_F(GstMedia, DamagedOrMissingFilesFail) {
    GstMediaPlayer player{MediaRole::Music};
    player.setFileName(dir.file("missing.wav"));
    EXPECT_FALSE(player.open());
    player.setFileName(dir.file("empty.mp3"));
    writeBytes(dir.file("empty.mp3"), {});
    EXPECT_FALSE(player.open());

    std::vector<uint8_t> junk(4096);
    for (size_t i = 0; i < junk.size(); ++i) junk[i] = uint8_t(i * 131 + 7);
    for (const char* name : {"junk.avi", "junk.mp3", "junk.mid"}) {
        SCOPED_TRACE(name);
        writeBytes(dir.file(name), junk);
        player.setFileName(dir.file(name));
        ASSERT_TRUE(player.open());
        player.play(true);
        EXPECT_EQ(waitForEnds(player), std::vector<PlayResult>{PlayResult::Failed});
    }
}

TEST_F(GstMedia, PlaysCutShortReportSupersededAndAborted) {
    const std::string path = dir.file("long.wav");
    ASSERT_TRUE(makeMedia(wavPipeline(3000), path));
    GstMediaPlayer player{MediaRole::Music};
    player.setFileName(path);
    ASSERT_TRUE(player.open());
    player.play(true);
    player.play(true);
    EXPECT_EQ(waitForEnds(player), std::vector<PlayResult>{PlayResult::Superseded});
    player.close(true);
    EXPECT_EQ(waitForEnds(player), std::vector<PlayResult>{PlayResult::Aborted});

    // Closed without notification: nothing is reported, and closing again does nothing.
    ASSERT_TRUE(player.open());
    player.play(true);
    player.close(false);
    player.close(true);
    bool reported = false;
    player.setEndOfPlayHandler([&](PlayResult) { reported = true; });
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_FALSE(reported);
}

// A show whose only item is a clip plays it again at every end.
TEST_F(GstMedia, PlaysAgainAfterItsEnd) {
    const std::string path = dir.file("again.avi");
    ASSERT_TRUE(makeMedia(clipPipeline("red", 32, 24, 5, kAviEncoder), path));
    GstMediaPlayer player{MediaRole::Music};
    player.setFileName(path);
    ASSERT_TRUE(player.open());
    for (int i = 0; i < 3; ++i) {
        player.play(true);
        EXPECT_EQ(waitForEnds(player), std::vector<PlayResult>{PlayResult::Successful}) << i;
    }
}

// The threads of a file's pipeline (the MIDI parser's, the synthesiser's,
// the sinks') end with the file: a run that plays melody after melody does
// not gather idle threads (the synthesiser's OpenMP team stayed, one thread
// per further core for each melody). GLib keeps at most a couple of its
// pool's idle threads for a while, which the bounds allow.
TEST_F(GstMedia, PipelineThreadsEndWithTheirFile) {
    const std::string path = dir.file("tune.mid");
    writeBytes(path, shortMidi());
    GstMediaPlayer player{MediaRole::Music};
    player.setFileName(path);
    auto playOnce = [&] {
        ASSERT_TRUE(player.open());
        player.play(true);
        EXPECT_EQ(waitForEnds(player), std::vector<PlayResult>{PlayResult::Successful});
    };
    // The first play starts what GStreamer keeps for the process (its clock's thread).
    playOnce();
    player.close(false);
    player.waitUntilClosedFilesAreDown();
    const size_t before = threadsOfProcess();
    size_t whilePlaying = 0;
    for (int i = 0; i < 4; ++i) {
        playOnce();
        whilePlaying = std::max(whilePlaying, threadsOfProcess());
        player.close(false);
    }
    player.waitUntilClosedFilesAreDown();
    // And the pipelines themselves are freed, with what they hold (a
    // synthesiser's soundfont is megabytes).
    EXPECT_EQ(GstPlayback::livePipelines(), 0);
    // The synthesiser's helper threads take the name of the streaming thread
    // that started them: only GLib's idle pool threads may keep it.
    EXPECT_LE(threadsNamed("midiparse"), 2u);
    const bool back = waitUntil([&] { return threadsOfProcess() <= before + 2; }, 40s);
    EXPECT_TRUE(back) << "threads: " << before << " before, " << threadsOfProcess() << " after";
    std::cout << "[ figure ] threads: " << before << " before, " << whilePlaying
              << " at a melody's end, " << threadsOfProcess() << " after four melodies\n";
}

// A clip's frames reach the panel over the show, stretched into the display
// rectangle by the pipeline; outside the rectangle the parent shows.
TEST_F(GstMedia, FramesAreDrawnStretchedIntoTheDisplayRectangle) {
    const std::string path = dir.file("red.avi");
    ASSERT_TRUE(makeMedia(clipPipeline("red", 32, 24, 50, kAviEncoder), path));
    QWidget show;
    show.resize(200, 150);
    show.setStyleSheet(QStringLiteral("background: blue"));
    show.show();
    GstMediaPlayer player{MediaRole::Video, &show};
    const Rect rect = rectOfSize(40, 30, 120, 90);
    player.setVideoSizeHandler([&](VideoSize) { player.setDisplayRect(rect); });
    player.setFileName(path);
    ASSERT_TRUE(player.open());
    player.play(true);
    auto grabbed = [&] { return show.grab().toImage(); };
    const bool drawn = waitUntil(
        [&] {
            runEventLoop(50);
            const QImage image = grabbed();
            // Red at the rectangle's corners, inside it: the frame fills it.
            for (const QPoint p : {QPoint(41, 31), QPoint(158, 31), QPoint(41, 118),
                                   QPoint(158, 118), QPoint(100, 75)})
                if (qRed(image.pixel(p)) < 200 || qBlue(image.pixel(p)) > 60) return false;
            return true;
        },
        10s);
    EXPECT_TRUE(drawn);
    const QImage image = grabbed();
    for (const QPoint p : {QPoint(38, 28), QPoint(162, 75), QPoint(100, 122)}) {
        SCOPED_TRACE(std::to_string(p.x()) + "," + std::to_string(p.y()));
        EXPECT_LT(qRed(image.pixel(p)), 60);
    }
    // Closed, the panel goes.
    player.close(false);
    runEventLoop(50);
    EXPECT_LT(qRed(grabbed().pixel(100, 75)), 60);
}

}  // namespace
}  // namespace glimmora::test
