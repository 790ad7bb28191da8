#pragma once
// A MediaPlayer under a virtual clock, for the headless renderer: it plays
// nothing aloud, but every play lasts as long as the file would (as the
// MediaProbe says) and ends by a virtual timer, so the show moves on exactly
// as it would with the real player. Every start and end is reported to an
// event sink: "start", "end" (played to its end), "stop" (cut short) and
// "fail" (could not be played).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/virtual_timer.h"
#include "sound/media_player.h"
#include "sound/media_probe.h"

namespace glimmora {

class VirtualMediaPlayer final : public MediaPlayer {
  public:
    using EventSink = std::function<void(std::string_view event)>;
    // Called when a clip is shown in, or taken out of (empty rect), its panel.
    using DisplayHandler = std::function<void(const Rect& rect, const Bitmap32& firstFrame)>;

    VirtualMediaPlayer(VirtualTimerScheduler& scheduler, MediaProbe& probe, EventSink events);

    void setFileName(const std::string& path) override { fileName_ = path; }
    const std::string& fileName() const override { return fileName_; }
    bool open() override;
    void play(bool notify) override;
    void close(bool notify) override;

    VideoSize naturalSize() const override { return info_.size; }
    void setDisplayRect(const Rect& screenRect) override;
    void setMuted(bool muted) override { muted_ = muted; }
    bool muted() const { return muted_; }

    void setEndOfPlayHandler(EndOfPlayHandler handler) override { onEnd_ = std::move(handler); }
    void setVideoSizeHandler(VideoSizeHandler handler) override { onSize_ = std::move(handler); }
    void setDisplayHandler(DisplayHandler handler) { onDisplay_ = std::move(handler); }

  private:
    void finish(std::string_view event, PlayResult result);

    VirtualTimer& endTimer_;
    VirtualTimer& reportTimer_;  // reports plays cut short, one millisecond later
    std::vector<PlayResult> pending_;
    MediaProbe& probe_;
    EventSink events_;
    std::string fileName_;
    MediaInfo info_;
    EndOfPlayHandler onEnd_;
    VideoSizeHandler onSize_;
    DisplayHandler onDisplay_;
    bool open_ = false;
    bool playing_ = false;
    bool notifying_ = false;
    bool shown_ = false;
    bool muted_ = false;
};

}  // namespace glimmora
