#pragma once
// QtMediaPlayer: the engine's MediaPlayer on Qt Multimedia (QMediaPlayer over
// GStreamer). Sound goes to the audio output chosen once per process, or to
// none while the sound server found at start does not answer, looked at as
// each file opens (platform/audio_output_choice.h); a clip's frames go to a
// video sink and, when the player was given a parent widget, are drawn
// stretched into a panel over that widget, placed by setDisplayRect(). Every
// open file gets a Qt player of its own, dropped when the file is closed:
// nothing of one file (its pipeline, its buffers, its late signals) outlives
// it or reaches the next. Ends of play are reported through PlayEndReports,
// tagged with their play; a file that GStreamer cannot play, or that does
// not load within a few seconds, ends its play as Failed.

#include <QObject>
#include <QPointer>
#include <QVideoFrame>
#include <QWidget>
#include <memory>

#include "platform/qt_video_panel.h"
#include "sound/media_player.h"
#include "sound/play_end_reports.h"

class QAudioOutput;
class QMediaPlayer;
class QTimer;
class QVideoSink;

namespace glimmora {

class QtMediaPlayer final : public QObject, public MediaPlayer {
    Q_OBJECT
  public:
    // videoParent: the widget a clip is shown over; none for sound only.
    explicit QtMediaPlayer(QWidget* videoParent = nullptr);
    ~QtMediaPlayer() override;

    void setFileName(const std::string& path) override { fileName_ = path; }
    const std::string& fileName() const override { return fileName_; }
    bool open() override;
    void play(bool notify) override;
    void close(bool notify) override;

    VideoSize naturalSize() const override { return size_; }
    void setDisplayRect(const Rect& screenRect) override;
    void setMuted(bool muted) override;

    void setEndOfPlayHandler(EndOfPlayHandler handler) override {
        reports_.setHandler(std::move(handler));
    }
    void setVideoSizeHandler(VideoSizeHandler handler) override { onSize_ = std::move(handler); }

    // The last frame of the clip received (invalid for sound and before the first).
    const QVideoFrame& lastFrame() const { return lastFrame_; }

  private:
    // The Qt objects that play the open file (qt_media_player.cpp).
    struct Playback;
    void endPlay(PlayResult result);
    void onMediaStatus(int status);
    void onFrame(const QVideoFrame& frame);

    std::string fileName_;
    std::unique_ptr<Playback> playback_;  // none while closed
    std::unique_ptr<QTimer> loadWatchdog_;
    QPointer<VideoPanel> panel_;
    QVideoFrame lastFrame_;
    PlayEndReports reports_;
    VideoSizeHandler onSize_;
    VideoSize size_;
    bool muted_ = false;
};

}  // namespace glimmora
