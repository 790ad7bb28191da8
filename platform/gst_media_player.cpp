/*
 * Calls on the GUI thread change the player's own state at once and post the pipeline's state
 * changes to worker_; answers come back as events through eventSink() to onEvent(). generation_
 * ties the two together: it is raised whenever playback_ is replaced or closed, so an event
 * carrying an older number is ignored. open() must succeed before play() can do more than report
 * Failed. Both timers, for slow loading and for a sound server that went away, run only while a
 * file is open.
 */
#include "platform/gst_media_player.h"

#include <sys/stat.h>

#include <QTimer>

#include "platform/audio_output_choice.h"
#include "platform/gui_thread_call.h"
#include "platform/heap_settings.h"
#include "platform/media_warnings.h"

namespace glimmora {

namespace {

// A file that has not decoded its first data by then is taken as one
// GStreamer cannot play.
constexpr int kLoadTimeoutMs = 10000;
// How often a player whose sound server went away looks for it again.
constexpr int kSoundServerLookMs = 1000;

}  // namespace

GstMediaPlayer::GstMediaPlayer(MediaRole role, QWidget* videoParent)
    : role_(role),
      receiver_(std::make_shared<Receiver>(Receiver{this})),
      loadWatchdog_(std::make_unique<QTimer>()),
      soundServerLook_(std::make_unique<QTimer>()),
      reports_([this](std::function<void()> call) {
          // Reported from the event loop, never from inside the call that ended the play.
          QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
      }) {
    chooseAudioOutput();  // once per process, before the first file
    if (videoParent) panel_ = new VideoPanel(videoParent);
    loadWatchdog_->setSingleShot(true);
    loadWatchdog_->setInterval(kLoadTimeoutMs);
    // A timeout ends the play but leaves the file open; only close() takes its pipeline down.
    connect(loadWatchdog_.get(), &QTimer::timeout, this, [this] { endPlay(PlayResult::Failed); });
    soundServerLook_->setInterval(kSoundServerLookMs);
    connect(soundServerLook_.get(), &QTimer::timeout, this, [this] { lookForSoundServer(); });
}

GstMediaPlayer::~GstMediaPlayer() {
    // Nothing is reported any more: the handlers may belong to objects going away.
    reports_.setHandler(nullptr);
    onSize_ = nullptr;
    // Events already posted hold only a weak reference, so from here their lock() fails and they
    // never touch the dying player.
    receiver_.reset();
    takeDown(std::move(playback_));
    if (panel_) delete panel_.data();
    // The worker takes the last pipeline down before it ends.
}

GstPlayback::EventSink GstMediaPlayer::eventSink() {
    const std::weak_ptr<Receiver> receiver = receiver_;
    // Copied now, not read when the event arrives: the sink keeps the number of the pipeline it is
    // made for, so generation_ must be raised before this call.
    const uint64_t generation = generation_;
    return [receiver, generation](const PlaybackEvent& event) {
        postToGuiThread([receiver, generation, event] {
            if (const std::shared_ptr<Receiver> alive = receiver.lock())
                alive->player->onEvent(generation, event);
        });
    };
}

bool GstMediaPlayer::open() {
    close(false);
    struct stat info = {};
    if (fileName_.empty() || stat(fileName_.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_size == 0)
        return false;
    // Emptied so that the new clip's first Size event is taken; onEvent() ignores sizes once one
    // is known.
    size_ = {};
    ++generation_;
    const SoundRoute route = soundRouteForNextFile();
    playback_ = std::make_shared<GstPlayback>(fileName_, route, role_, muted_, eventSink());
    if (route == SoundRoute::None) soundServerLook_->start();
    return true;
}

void GstMediaPlayer::play(bool notify) {
    // Comes before the check, so that a play without a usable pipeline is also reported, as the
    // Failed end of this play.
    reports_.playStarted(notify);
    if (!playback_ || !playback_->valid()) {
        endPlay(PlayResult::Failed);
        return;
    }
    playing_ = true;
    loadWatchdog_->start();
    worker_.post([playback = playback_] { playback->playFromStart(); });
}

void GstMediaPlayer::close(bool notify) {
    if (!playback_) return;
    loadWatchdog_->stop();
    soundServerLook_->stop();
    reports_.closed(notify);
    playing_ = false;
    // Hides the panel and drops its last frame, so the next clip does not open on this one's
    // picture.
    setDisplayRect({});
    ++generation_;  // late messages of the file are dropped
    takeDown(std::move(playback_));
}

// The reference moves into the task, so that the GUI thread does not run the destructor, which
// waits for the streaming threads. The reset has to precede the heap call, since it is what frees
// the memory.
void GstMediaPlayer::takeDown(std::shared_ptr<GstPlayback> playback) {
    if (!playback) return;
    worker_.post([playback = std::move(playback)]() mutable {
        playback.reset();  // the pipeline to NULL: its threads end here
        // A clip's decoders freed megabytes in the heaps of their threads.
        returnFreedHeapPages();
    });
}

void GstMediaPlayer::setDisplayRect(const Rect& screenRect) {
    if (!panel_) return;
    // Kept because the clip's size may arrive later; the Size event then works out the frame size
    // again from this rectangle.
    displayRect_ = screenRect;
    if (screenRect.isEmpty()) {
        panel_->hide();
        panel_->setFrame(nullptr);
        return;
    }
    if (playback_) playback_->setFrameSize(frameSizeFor(screenRect));
    panel_->setGeometry(screenRect.left, screenRect.top, screenRect.width(), screenRect.height());
    panel_->show();
    panel_->raise();
}

// An empty result means the clip's own size, which spares scaling for a difference of at most one
// pixel. For a 640x480 clip, 641x480 gives empty, while 642x480 and 639x480 are returned as they
// are. Until the clip's size is known, the rectangle's size is returned.
VideoSize GstMediaPlayer::frameSizeFor(const Rect& rect) const {
    if (rect.isEmpty()) return {};
    const int extraWidth = rect.width() - size_.width, extraHeight = rect.height() - size_.height;
    if (!size_.isEmpty() && extraWidth >= 0 && extraWidth <= 1 && extraHeight >= 0 &&
        extraHeight <= 1)
        return {};
    return {rect.width(), rect.height()};
}

void GstMediaPlayer::setMuted(bool muted) {
    muted_ = muted;
    if (playback_) worker_.post([playback = playback_, muted] { playback->setMuted(muted); });
}

void GstMediaPlayer::endPlay(PlayResult result) {
    loadWatchdog_->stop();
    playing_ = false;
    reports_.playEnded(result);
}

void GstMediaPlayer::onEvent(uint64_t generation, const PlaybackEvent& event) {
    // For example, a first file opens as generation 1 and closing it makes 2: its late Ended still
    // says 1 and is dropped, and the next file gets 3.
    if (generation != generation_ || !playback_) return;
    using Kind = PlaybackEvent::Kind;
    switch (event.kind) {
        case Kind::Prerolled:
            loadWatchdog_->stop();
            break;
        case Kind::Ended:
            if (playing_) endPlay(PlayResult::Successful);
            break;
        case Kind::Failed:
            if (event.missingDecoder)
                sayMediaProblemOnce("No decoder available: GStreamer has no " + event.text +
                                    "; files that need it are skipped.");
            // One broken file can send several errors; the first clears playing_, so the others
            // report no second end.
            if (playing_) endPlay(PlayResult::Failed);
            break;
        case Kind::SoundLost:
            saySoundServerStopped();
            // With a server found at start, the None route keeps the timer looking for it;
            // otherwise there is nothing to wait for and the fake sink stays.
            moveSound(findSoundOutputsAtStart().server ? SoundRoute::None : SoundRoute::FakeSink);
            break;
        case Kind::Size:
            if (size_.isEmpty()) {
                size_ = event.size;
                if (!displayRect_.isEmpty()) playback_->setFrameSize(frameSizeFor(displayRect_));
                if (onSize_) onSize_(size_);
            }
            break;
        // The video output announces a frame only when none is waiting, so each announcement must
        // be answered with takeFrame(), or no later frame would be announced.
        case Kind::Frame:
            if (panel_)
                panel_->setFrame(playback_->takeFrame());
            else
                playback_->takeFrame();  // nowhere to show it: dropped
            break;
    }
}

void GstMediaPlayer::moveSound(SoundRoute route) {
    std::shared_ptr<GstPlayback> old = std::move(playback_);
    // Further errors from the failing sink now count as late, so one loss does not move the sound
    // twice.
    ++generation_;
    playback_ = std::make_shared<GstPlayback>(fileName_, route, role_, muted_, eventSink());
    // A new pipeline starts at the clip's own size, and its Size event changes nothing because
    // size_ is already known, so the scaling is set here.
    playback_->setFrameSize(frameSizeFor(displayRect_));
    if (route == SoundRoute::None)
        soundServerLook_->start();
    else
        soundServerLook_->stop();
    const bool resume = playing_;
    if (resume) loadWatchdog_->start();
    // The position must be read before the old pipeline goes. If it is unknown (-1), playFrom()
    // starts from the beginning. A file that was not playing gets its new pipeline but stays
    // silent until play().
    worker_.post([old = std::move(old), next = playback_, resume]() mutable {
        const gint64 position = old->position();
        old.reset();
        if (resume) next->playFrom(position);
    });
}

void GstMediaPlayer::lookForSoundServer() {
    if (!playback_ || playback_->route() != SoundRoute::None) {
        soundServerLook_->stop();
        return;
    }
    // moveSound() stops the timer itself, as the route is then no longer None.
    if (soundServerAnswersAgain()) moveSound(SoundRoute::Device);
}

}  // namespace glimmora
