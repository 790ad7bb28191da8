#include "platform/gst_media_player.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <optional>

#include "tests/support/media_files.h"
#include "tests/support/qt_application.h"

namespace glimmora::test {
namespace {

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

TEST_F(GstMedia, EveryFormatPlaysToItsEnd) {
    struct Case {
        const char* name;
        std::string pipeline;  // empty: the MIDI file
        bool video;
    };
    const Case cases[] = {
        {"a.wav", wavPipeline(), false},
        {"a.mid", "", false},
        {"a.mp3", mp3Pipeline(), false},
        {"a.avi", clipPipeline("red", 64, 48, 10, kAviEncoder), true},
        {"a.wmv", clipPipeline("green", 64, 48, 10, kWmvEncoder), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(c.name);
        if (c.pipeline.empty())
            writeBytes(path, shortMidi());
        else
            ASSERT_TRUE(makeMedia(c.pipeline, path));
        GstMediaPlayer player;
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
    GstMediaPlayer player;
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
    GstMediaPlayer player;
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
    GstMediaPlayer player;
    player.setFileName(path);
    ASSERT_TRUE(player.open());
    for (int i = 0; i < 3; ++i) {
        player.play(true);
        EXPECT_EQ(waitForEnds(player), std::vector<PlayResult>{PlayResult::Successful}) << i;
    }
}

}  // namespace
}  // namespace glimmora::test
