/*
 * Turns a probed duration into timed callbacks: open() probes the file, play() arms the end timer,
 * and finish() ends the play, whether by that timer, a new play, a close or a failure. A natural
 * end calls the handler within the timer's tick. The other results collect in pending_ until the
 * report timer fires.
 */
#include "sound/virtual_media_player.h"

#include <algorithm>
#include <vector>

namespace glimmora {

VirtualMediaPlayer::VirtualMediaPlayer(VirtualTimerScheduler& scheduler, MediaProbe& probe,
                                       EventSink events)
    : endTimer_(scheduler.createTimer()),
      reportTimer_(scheduler.createTimer()),
      probe_(probe),
      events_(std::move(events)) {
    endTimer_.setTickHandler([this] { finish("end", PlayResult::Successful); });
    reportTimer_.setTickHandler([this] {
        // Stopped, and the list emptied, before the handlers run, so a handler that cuts a play
        // short can queue its result and start this timer again.
        reportTimer_.setEnabled(false);
        std::vector<PlayResult> results;
        results.swap(pending_);
        for (PlayResult result : results)
            if (onEnd_) onEnd_(result);
    });
}

bool VirtualMediaPlayer::open() {
    close(false);
    info_ = probe_.probe(fileName_);
    open_ = true;
    return true;
}

void VirtualMediaPlayer::play(bool notify) {
    if (playing_) finish("stop", PlayResult::Superseded);
    playing_ = true;
    notifying_ = notify;
    if (!open_ || !info_.playable) {
        finish("fail", PlayResult::Failed);
        return;
    }
    if (events_) events_("start");
    if (onSize_ && !info_.size.isEmpty()) onSize_(info_.size);
    // A file of no length still ends after one tick, never at once.
    endTimer_.setInterval(std::max<uint32_t>(info_.durationMs, 1));
    endTimer_.setEnabled(true);
}

void VirtualMediaPlayer::close(bool notify) {
    if (!open_) return;
    if (playing_) {
        // The sink still gets its "stop"; only the report to the owner is dropped.
        if (!notify) notifying_ = false;
        finish("stop", PlayResult::Aborted);
    }
    open_ = false;
    setDisplayRect({});
}

void VirtualMediaPlayer::setDisplayRect(const Rect& screenRect) {
    if (screenRect.isEmpty() && !shown_) return;
    shown_ = !screenRect.isEmpty();
    if (onDisplay_) onDisplay_(screenRect, info_.firstFrame);
}

void VirtualMediaPlayer::finish(std::string_view event, PlayResult result) {
    endTimer_.setEnabled(false);
    if (!playing_) return;
    const bool report = notifying_;
    // Cleared before the callbacks, because the end handler may call play() at once and the new
    // play's state must survive.
    playing_ = notifying_ = false;
    if (events_) events_(event);
    // The real player reports from its event loop; here the end timer's own
    // tick is that loop, and a play cut short reports at the next millisecond.
    if (!report || !onEnd_) return;
    if (result == PlayResult::Successful) {
        onEnd_(result);
        return;
    }
    pending_.push_back(result);
    reportTimer_.setInterval(1);
    reportTimer_.setEnabled(true);
}

}  // namespace glimmora
