#pragma once
// A MediaPlayer that plays nothing: it records what it was asked to do and
// ends a notified play when the test says so, with the result the test gives,
// the way a real player reports it from its event loop.

#include <string>
#include <vector>

#include "sound/media_player.h"

namespace glimmora::test {

class FakeMediaPlayer final : public MediaPlayer {
  public:
    // Files whose open() fails.
    std::vector<std::string> unopenable;
    // Every file played, in order.
    std::vector<std::string> played;
    // The size a video reports once opened.
    VideoSize videoSize;
    Rect displayRect;
    bool muted = false;
    bool isOpen = false;
    bool playing = false;
    bool notifying = false;  // the running play reports its end
    int closeCount = 0;

    void setFileName(const std::string& path) override { fileName_ = path; }
    const std::string& fileName() const override { return fileName_; }
    bool open() override {
        for (const std::string& bad : unopenable)
            if (bad == fileName_) return false;
        isOpen = true;
        return true;
    }
    void play(bool notify) override {
        // A notified play still running is superseded by the new one.
        if (playing && notifying && onEnd_) pending_.push_back(PlayResult::Superseded);
        played.push_back(fileName_);
        playing = true;
        notifying = notify;
    }
    void close(bool notify) override {
        if (!isOpen) return;
        ++closeCount;
        if (playing && notifying && notify && onEnd_) pending_.push_back(PlayResult::Aborted);
        isOpen = playing = notifying = false;
    }
    VideoSize naturalSize() const override { return isOpen ? videoSize : VideoSize{}; }
    void setDisplayRect(const Rect& rect) override { displayRect = rect; }
    void setMuted(bool mute) override { muted = mute; }
    void setEndOfPlayHandler(EndOfPlayHandler handler) override { onEnd_ = std::move(handler); }
    void setVideoSizeHandler(VideoSizeHandler handler) override { onSize_ = std::move(handler); }

    // The running play ends with result (reported when it was notified).
    void finish(PlayResult result = PlayResult::Successful) {
        const bool report = playing && notifying;
        playing = notifying = false;
        if (report && onEnd_) onEnd_(result);
    }
    // Delivers the results of superseded and aborted plays, as the event loop would.
    void deliverPending() {
        std::vector<PlayResult> results;
        results.swap(pending_);
        for (PlayResult r : results)
            if (onEnd_) onEnd_(r);
    }
    void reportVideoSize() {
        if (onSize_) onSize_(videoSize);
    }

  private:
    std::string fileName_;
    EndOfPlayHandler onEnd_;
    VideoSizeHandler onSize_;
    std::vector<PlayResult> pending_;
};

}  // namespace glimmora::test
