#pragma once
// A MediaPlayer that plays nothing: it records what it was asked to do and
// ends a notified play when the test says so, with the result the test gives.
// Reports go through the real players' PlayEndReports: an end the test gives
// with finish() is delivered at once (the event loop ran), one given with
// finishLate(), and the ends of superseded, aborted and failing plays, wait
// for deliverPending(), as they would for the event loop.

#include <functional>
#include <string>
#include <vector>

#include "sound/media_player.h"
#include "sound/play_end_reports.h"

namespace glimmora::test {

class FakeMediaPlayer final : public MediaPlayer {
  public:
    // Files whose open() fails.
    std::vector<std::string> unopenable;
    // Files that open but whose plays fail (damaged, unknown format).
    std::vector<std::string> unplayable;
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
        reports_.playStarted(notify);
        played.push_back(fileName_);
        playing = true;
        notifying = notify;
        for (const std::string& bad : unplayable)
            if (bad == fileName_) finishLate(PlayResult::Failed);
    }
    void close(bool notify) override {
        if (!isOpen) return;
        ++closeCount;
        reports_.closed(notify);
        isOpen = playing = notifying = false;
    }
    VideoSize naturalSize() const override { return isOpen ? videoSize : VideoSize{}; }
    void setDisplayRect(const Rect& rect) override { displayRect = rect; }
    void setMuted(bool mute) override { muted = mute; }
    void setEndOfPlayHandler(EndOfPlayHandler handler) override {
        reports_.setHandler(std::move(handler));
    }
    void setVideoSizeHandler(VideoSizeHandler handler) override { onSize_ = std::move(handler); }

    // The running play ends with result, reported at once.
    void finish(PlayResult result = PlayResult::Successful) {
        finishLate(result);
        deliverPending();
    }
    // The running play ends with result; the report waits for deliverPending().
    void finishLate(PlayResult result = PlayResult::Successful) {
        reports_.playEnded(result);
        playing = notifying = false;
    }
    // Runs the event loop: delivers every report that waits.
    void deliverPending() {
        while (!posted_.empty()) {
            std::vector<std::function<void()>> calls;
            calls.swap(posted_);
            for (auto& call : calls) call();
        }
    }
    void reportVideoSize() {
        if (onSize_) onSize_(videoSize);
    }

  private:
    std::string fileName_;
    std::vector<std::function<void()>> posted_;
    PlayEndReports reports_{[this](std::function<void()> call) { posted_.push_back(call); }};
    VideoSizeHandler onSize_;
};

}  // namespace glimmora::test
