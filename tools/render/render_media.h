#pragma once
// The media of `glimmora-render show`: the show's three players as virtual
// players that play nothing aloud but last as long as their files (sounds as
// GStreamer reports them, clips to the end of their last frame), a clip's
// first frame drawn into its panel while the clip plays, and
// DIR/audio.log with one line per event:
//   <virtual ms, 9 digits> <start|end|stop|fail> <melody|sound|video> <index>
// (melody: index in the active playlist; sound: sound record; video: item).
// The plays of melodies, item sounds and clips (those not muted) can also go
// to a SoundRecording, for the sound of a video.

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/virtual_timer.h"
#include "platform/gst_media_probe.h"
#include "slideshow/show.h"
#include "sound/virtual_media_player.h"
#include "tools/render/sound_recording.h"
#include "trans/surface.h"

namespace glimmora::render {

// Probes a file once per content: a looping melody is extracted afresh every
// time it starts, and asking GStreamer again would cost real time for nothing.
class ContentCachedProbe final : public MediaProbe {
  public:
    explicit ContentCachedProbe(MediaProbe& probe) : probe_(probe) {}
    MediaInfo probe(const std::string& path) override;

  private:
    MediaProbe& probe_;
    std::map<std::string, MediaInfo> known_;  // by the size and hash of the file's bytes
};

// Times clips by their frames (clip_end.h) rather than by the length their
// container reports; sounds keep the probe's length.
class ClipTimedProbe final : public MediaProbe {
  public:
    explicit ClipTimedProbe(MediaProbe& probe) : probe_(probe) {}
    MediaInfo probe(const std::string& path) override;

  private:
    MediaProbe& probe_;
};

// The clip's panel on the screen: the clip's first frame while it is shown,
// and what lay under the panel back in its place when it moves or is hidden.
class ClipPanel {
  public:
    ClipPanel(Surface& screen, int width, int height)
        : screen_(screen), width_(width), height_(height) {}
    void show(const Rect& rect, const Bitmap32& firstFrame);

  private:
    Surface& screen_;
    int width_, height_;
    Rect shown_;      // empty while hidden
    Bitmap32 under_;  // the screen as it was before the panel was shown
};

class RenderMedia {
  public:
    // The log is written to logPath (no log when it is empty); false from ok()
    // when it cannot be created. Plays are recorded when recording is given.
    RenderMedia(VirtualTimerScheduler& scheduler, const std::string& logPath,
                SoundRecording* recording = nullptr);
    ~RenderMedia();

    bool ok() const { return logPath_.empty() || log_ != nullptr; }
    ShowMedia& media() { return media_; }
    // The show whose indices the log names, and the screen (width x height)
    // clips are drawn on.
    void attach(const Show& show, Surface& screen, int width, int height);

  private:
    void write(std::string_view event, const char* kind, int32_t index);
    // Starts or ends the player's clip in the recording.
    void record(std::string_view event, const VirtualMediaPlayer& player, int& clip);

    VirtualTimerScheduler& scheduler_;
    std::string logPath_;
    std::FILE* log_ = nullptr;
    GstMediaProbe gstProbe_;
    ClipTimedProbe clipProbe_{gstProbe_};
    ContentCachedProbe probe_{clipProbe_};
    std::unique_ptr<ClipPanel> panel_;
    const Show* show_ = nullptr;
    SoundRecording* recording_;
    int musicClip_ = -1;
    int enterSoundClip_ = -1;
    int videoClip_ = -1;
    VirtualMediaPlayer music_;
    VirtualMediaPlayer enterSound_;
    VirtualMediaPlayer video_;
    ShowMedia media_{music_, enterSound_, video_};
};

}  // namespace glimmora::render
