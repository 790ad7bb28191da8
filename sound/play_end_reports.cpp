/*
 * Queues the end of each notified play and posts one deliverOne() call with it, which hands out
 * the oldest report. Until then a new play or a close can still rewrite or drop it. The tag play_
 * goes up only after that, so the last report can be matched to the play being left.
 */
#include "sound/play_end_reports.h"

namespace glimmora {

void PlayEndReports::playStarted(bool notify) {
    if (playing_ && notifying_) {
        queue(PlayResult::Superseded);
    } else if (Report* late = waitingReportOfCurrentPlay()) {
        // If play 1 has ended and play 2 starts before delivery, the entry {1, Successful} becomes
        // {1, Superseded}.
        late->result = PlayResult::Superseded;
    }
    ++play_;
    playing_ = true;
    notifying_ = notify;
}

void PlayEndReports::playEnded(PlayResult result) {
    if (!playing_) return;
    if (notifying_) queue(result);
    playing_ = notifying_ = false;
}

void PlayEndReports::closed(bool notify) {
    if (playing_ && notifying_ && notify) {
        queue(PlayResult::Aborted);
    } else if (Report* late = waitingReportOfCurrentPlay()) {
        if (notify) {
            late->result = PlayResult::Aborted;
        } else {
            waiting_.pop_back();  // its call finds nothing, or a later report early
        }
    }
    ++play_;
    playing_ = notifying_ = false;
}

void PlayEndReports::queue(PlayResult result) {
    waiting_.push_back({play_, result});
    post_([this] { deliverOne(); });
}

PlayEndReports::Report* PlayEndReports::waitingReportOfCurrentPlay() {
    if (waiting_.empty() || waiting_.back().play != play_) return nullptr;
    // Superseded and Aborted already say that the owner left the play.
    const PlayResult r = waiting_.back().result;
    if (r != PlayResult::Successful && r != PlayResult::Failed) return nullptr;
    return &waiting_.back();
}

void PlayEndReports::deliverOne() {
    if (waiting_.empty()) return;
    const PlayResult result = waiting_.front().result;
    // Taken out before the handler runs, since the handler may start or close a play and so change
    // the queue.
    waiting_.pop_front();
    if (handler_) handler_(result);
}

}  // namespace glimmora
