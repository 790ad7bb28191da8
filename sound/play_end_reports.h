#pragma once
// PlayEndReports: the ends of a media player's notified plays, reported the
// way MediaPlayer promises (later, from the event loop, once per play) and
// tagged with the play they belong to. A play's end can be known to the
// player before its report is delivered: a clip ends, and a Next pressed in
// that moment closes it and starts the next clip. The waiting report then
// belongs to a play its owner has already left; delivered as it was, it
// would end the new play. So each play() and close() begins a new play, and a
// report still waiting for an older play is delivered as what happened from
// the owner's side: Superseded when a new play started, Aborted when the
// player was closed with notification, nothing when it was closed without.

#include <cstdint>
#include <deque>
#include <functional>

#include "sound/media_player.h"

namespace glimmora {

class PlayEndReports {
  public:
    // post(call) runs call later from the event loop, never at once.
    using Post = std::function<void(std::function<void()>)>;

    explicit PlayEndReports(Post post) : post_(std::move(post)) {}

    void setHandler(MediaPlayer::EndOfPlayHandler handler) { handler_ = std::move(handler); }

    // A new play starts; notify: it reports its end. A notified play still
    // running ends as Superseded.
    void playStarted(bool notify);
    // The running play ended by itself (Successful or Failed).
    void playEnded(PlayResult result);
    // The player was closed; the running notified play ends as Aborted when
    // notify is set and reports nothing when it is clear.
    void closed(bool notify);

    bool playing() const { return playing_; }
    // Reports waiting for the event loop.
    size_t waiting() const { return waiting_.size(); }

  private:
    struct Report {
        uint64_t play;
        PlayResult result;
    };
    void queue(PlayResult result);
    // The report of the current play, if one waits (a play reports once).
    Report* waitingReportOfCurrentPlay();
    void deliverOne();

    Post post_;
    MediaPlayer::EndOfPlayHandler handler_;
    std::deque<Report> waiting_;
    uint64_t play_ = 0;  // the tag of the current play
    bool playing_ = false;
    bool notifying_ = false;
};

}  // namespace glimmora
