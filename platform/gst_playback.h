#pragma once
// GstPlayback: the GStreamer pipeline of one media file (playbin with sinks
// of our own): its sound into the sink of its route, a clip's frames into a
// GstVideoOutput. It is made on the GUI thread without changing any state;
// everything that changes a state, and its destruction (the pipeline to
// NULL, which joins its streaming threads), runs on the player's
// MediaWorker. What the pipeline says (its end, its errors, the clip's size,
// a new frame) is handed to the event sink from GStreamer's own threads as
// a PlaybackEvent: the bus is read by a synchronous handler, so no GLib main
// loop is needed and every element error is seen.

#include <gst/gst.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/audio_output_choice.h"
#include "platform/gst_audio_sink.h"
#include "platform/gst_video_output.h"
#include "sound/media_player.h"

namespace glimmora {

struct PlaybackEvent {
    enum class Kind {
        Prerolled,  // the file decodes: its first data reached the sinks
        Ended,      // the end of the file
        Failed,     // the file cannot be played; text says why
        SoundLost,  // the audio sink failed (the sound server went away)
        Size,       // the clip's own size is size
        Frame,      // a new frame waits in the video output
    };
    Kind kind;
    std::string text;  // Failed: the framework's message; a missing decoder's name
    bool missingDecoder = false;
    VideoSize size;
};

class GstPlayback {
  public:
    using EventSink = std::function<void(const PlaybackEvent&)>;

    // path: the file; a clip's frames reach the video output whatever the role.
    GstPlayback(const std::string& path, SoundRoute route, MediaRole role, bool muted,
                EventSink events);
    ~GstPlayback();
    GstPlayback(const GstPlayback&) = delete;
    GstPlayback& operator=(const GstPlayback&) = delete;

    // The pipelines of this process not yet freed by GStreamer (a pipeline
    // lives on while anything holds a reference to it: a message, an
    // element). Any thread.
    static int livePipelines();

    // False when GStreamer could not even make the pipeline.
    bool valid() const { return pipeline_ != nullptr; }
    SoundRoute route() const { return route_; }

    // On the worker: plays from the start (again, after a first play).
    void playFromStart();
    // On the worker: plays from position (nanoseconds; negative: the start).
    void playFrom(gint64 position);
    // On the worker: where the play is now, in nanoseconds; -1 when unknown.
    gint64 position() const;
    // On the worker.
    void setMuted(bool muted);

    // Any thread: the size the frames are delivered at (empty: the clip's own).
    void setFrameSize(VideoSize size);
    // GUI thread: the newest frame, once.
    std::shared_ptr<const QImage> takeFrame();

  private:
    static GstBusSyncReply onBusMessage(GstBus* bus, GstMessage* message, gpointer self);
    void handle(GstMessage* message);

    EventSink events_;
    SoundRoute route_;
    std::unique_ptr<GstVideoOutput> video_;
    GstElement* pipeline_ = nullptr;
    GstElement* audioSink_ = nullptr;  // owned by the pipeline
    bool started_ = false;
};

}  // namespace glimmora
