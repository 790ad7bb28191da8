#pragma once
// GstMediaPlayer: the engine's MediaPlayer on GStreamer itself. Every open
// file gets a pipeline of its own (platform/gst_playback.h), taken down on the
// player's MediaWorker when the file is closed: nothing of one file (its
// pipeline, its threads, its buffers, its late messages) reaches the next,
// and no state change of GStreamer ever runs on the GUI thread, which stays
// free for input while clips start, play and end.
//
// Sound goes to the route chosen as each file opens
// (platform/audio_output_choice.h). When the sound server goes away in the
// middle of a file, the file goes on where it was, into the fake audio sink
// (a clip's picture and a melody's timing go on); while the server found at
// start does not answer, the player looks for it every second, and once it
// answers, the file moves back to it where it is. A clip's frames reach the
// video panel over the show when the player was given a parent widget,
// converted and stretched to the rectangle of setDisplayRect() by the
// pipeline's own threads. Ends of play are reported through PlayEndReports,
// tagged with their play; a file that GStreamer cannot play, or that does
// not decode within a few seconds, ends its play as Failed.

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <memory>

#include "platform/gst_playback.h"
#include "platform/media_worker.h"
#include "platform/qt_video_panel.h"
#include "sound/media_player.h"
#include "sound/play_end_reports.h"

class QTimer;

namespace glimmora {

class GstMediaPlayer final : public QObject, public MediaPlayer {
    Q_OBJECT
  public:
    // role: what the player plays, for the sound server; videoParent: the
    // widget a clip is shown over, none for sound only.
    explicit GstMediaPlayer(MediaRole role, QWidget* videoParent = nullptr);
    ~GstMediaPlayer() override;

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

    // Returns once every pipeline closed so far has been taken down.
    void waitUntilClosedFilesAreDown() { worker_.waitUntilIdle(); }

  private:
    // What the pipelines' messages find: cleared when the player goes, so a
    // message on its way to the GUI thread finds nobody.
    struct Receiver {
        GstMediaPlayer* player;
    };
    GstPlayback::EventSink eventSink();
    void onEvent(uint64_t generation, const PlaybackEvent& event);
    // The open file continues on a new pipeline with its sound on route,
    // from where the old one was.
    void moveSound(SoundRoute route);
    void lookForSoundServer();
    // Hands the pipeline to the worker to be taken down there.
    void takeDown(std::shared_ptr<GstPlayback> playback);
    void endPlay(PlayResult result);
    // The frames' size for the display rectangle: the clip's own when the
    // rectangle is (about) that size.
    VideoSize frameSizeFor(const Rect& rect) const;

    const MediaRole role_;
    std::string fileName_;
    MediaWorker worker_;
    std::shared_ptr<Receiver> receiver_;
    std::shared_ptr<GstPlayback> playback_;  // none while closed
    uint64_t generation_ = 0;                // of playback_: older messages are dropped
    bool playing_ = false;                   // playback_ plays and has not ended
    std::unique_ptr<QTimer> loadWatchdog_;
    std::unique_ptr<QTimer> soundServerLook_;
    QPointer<VideoPanel> panel_;
    Rect displayRect_;
    PlayEndReports reports_;
    VideoSizeHandler onSize_;
    VideoSize size_;
    bool muted_ = false;
};

}  // namespace glimmora
