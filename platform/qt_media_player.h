#pragma once
// QtMediaPlayer: the engine's MediaPlayer on Qt Multimedia (QMediaPlayer over
// GStreamer). Sound goes to the default audio output; a clip's frames go to a
// video sink and, when the player was given a parent widget, are drawn
// stretched into a borderless panel over that widget, placed by
// setDisplayRect(). Ends of play are delivered from the event loop, one per
// notified play, as MediaPlayer describes; a file that GStreamer cannot play,
// or that does not load within a few seconds, ends its play as Failed.

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QVideoFrame>
#include <QWidget>
#include <memory>

#include "sound/media_player.h"

class QAudioOutput;
class QMediaPlayer;
class QTimer;
class QVideoSink;

namespace glimmora {

// The panel a clip is drawn in; it takes no input.
class VideoPanel final : public QWidget {
    Q_OBJECT
  public:
    explicit VideoPanel(QWidget* parent);
    void setFrame(const QVideoFrame& frame);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QVideoFrame frame_;
    QImage image_;  // the frame's pixels, reused from frame to frame
};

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

    void setEndOfPlayHandler(EndOfPlayHandler handler) override { onEnd_ = std::move(handler); }
    void setVideoSizeHandler(VideoSizeHandler handler) override { onSize_ = std::move(handler); }

    // The last frame of the clip received (invalid for sound and before the first).
    const QVideoFrame& lastFrame() const { return lastFrame_; }

  private:
    // Ends the running notified play with result, reported from the event loop.
    void endPlay(PlayResult result);
    void onMediaStatus(int status);
    void onFrame(const QVideoFrame& frame);

    std::string fileName_;
    std::unique_ptr<QMediaPlayer> player_;
    std::unique_ptr<QAudioOutput> audio_;
    std::unique_ptr<QVideoSink> sink_;
    std::unique_ptr<QTimer> loadWatchdog_;
    QPointer<VideoPanel> panel_;
    QVideoFrame lastFrame_;
    EndOfPlayHandler onEnd_;
    VideoSizeHandler onSize_;
    VideoSize size_;
    bool open_ = false;
    bool playing_ = false;    // a play runs and has not ended
    bool notifying_ = false;  // that play reports its end
};

}  // namespace glimmora
