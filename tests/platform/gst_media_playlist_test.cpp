// The music playlist on the real media player, with damaged melodies between
// good ones: only the melodies that cannot play are skipped. GStreamer reports
// a damaged file's failure more than once and late, after the playlist has
// moved on to the next file; such reports must not end the next melody.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <filesystem>

#include "platform/gst_media_player.h"
#include "sound/music_playlist.h"
#include "tests/support/media_files.h"
#include "tests/support/qt_application.h"

namespace glimmora::test {
namespace {

// Passes every call on to the real player and notes how each play ended.
class RecordingPlayer final : public MediaPlayer {
  public:
    std::vector<std::pair<std::string, PlayResult>> ends;

    void setFileName(const std::string& path) override { player_.setFileName(path); }
    const std::string& fileName() const override { return player_.fileName(); }
    bool open() override { return player_.open(); }
    void play(bool notify) override {
        playing_ = player_.fileName();
        player_.play(notify);
    }
    void close(bool notify) override { player_.close(notify); }
    VideoSize naturalSize() const override { return player_.naturalSize(); }
    void setDisplayRect(const Rect& rect) override { player_.setDisplayRect(rect); }
    void setMuted(bool muted) override { player_.setMuted(muted); }
    void setEndOfPlayHandler(EndOfPlayHandler handler) override {
        player_.setEndOfPlayHandler([this, handler](PlayResult result) {
            ends.emplace_back(std::filesystem::path(playing_).filename().string(), result);
            if (handler) handler(result);
        });
    }
    void setVideoSizeHandler(VideoSizeHandler handler) override {
        player_.setVideoSizeHandler(std::move(handler));
    }

  private:
    GstMediaPlayer player_{MediaRole::Music};
    std::string playing_;
};

TEST(GstMediaPlaylist, DamagedMelodiesAreSkippedAndOnlyThey) {
    ensureQtApplication();
    TempDir dir;
    std::vector<uint8_t> cutMidi = shortMidi();
    cutMidi.erase(cutMidi.end() - 10, cutMidi.end());  // the track ends in the middle of a note
    std::vector<uint8_t> junk(8192);
    for (size_t i = 0; i < junk.size(); ++i) junk[i] = uint8_t((i * 2654435761u) >> 13);
    SaverData data;
    data.settings.UseCustomPlaylist = true;
    data.settings.Loop = false;
    for (const char* name : {"1.wav", "2.mid", "3.wav", "4.ogg", "5.wav", "6.wav"}) {
        const std::string path = dir.file(name);
        if (std::string(name).ends_with(".wav"))
            ASSERT_TRUE(makeMedia(wavPipeline(300), path));
        else
            writeBytes(path, std::string(name).ends_with(".mid") ? cutMidi : junk);
        data.customPlaylist.push_back(path);
    }
    data.melodyCount = int32_t(data.customPlaylist.size());

    RecordingPlayer player;
    Random random(1);
    MusicPlaylist playlist(data, player, random);
    playlist.startMusic();
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (playlist.currentMelodyIndex() >= playlist.melodyCount()) loop.quit();
    });
    poll.start(20);
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
    // Late reports of the last files have had their chance to arrive.
    QTimer::singleShot(500, &loop, &QEventLoop::quit);
    loop.exec();

    using R = PlayResult;
    const std::vector<std::pair<std::string, PlayResult>> expected = {
        {"1.wav", R::Successful}, {"2.mid", R::Failed},     {"3.wav", R::Successful},
        {"4.ogg", R::Failed},     {"5.wav", R::Successful}, {"6.wav", R::Successful}};
    EXPECT_EQ(player.ends, expected);
}

}  // namespace
}  // namespace glimmora::test
