#include "tools/idle/idle_watcher.h"

#include <QDateTime>
#include <cstdio>

namespace glimmora::idle {

const char* stateName(IdleWatcher::State state) {
    switch (state) {
        case IdleWatcher::State::Waiting:
            return "waiting";
        case IdleWatcher::State::IdleInhibited:
            return "idle-inhibited";
        case IdleWatcher::State::IdleRestarting:
            return "idle-restarting";
        case IdleWatcher::State::Showing:
            return "showing";
    }
    return "?";
}

IdleWatcher::IdleWatcher(IdleSource& source, Inhibition* inhibition, ShowCommand show,
                         std::chrono::milliseconds delay, StateLines description)
    : source_(source),
      inhibition_(inhibition),
      show_(std::move(show)),
      delay_(delay),
      description_(std::move(description)) {
    restartTimer_.setSingleShot(true);
    // A coarse timer may fire up to 5 % early: the delay is a promise to the user.
    restartTimer_.setTimerType(Qt::PreciseTimer);
    connect(&restartTimer_, &QTimer::timeout, this, [this] {
        // An inhibitor that came during the delay does not stop the timer, so the question is
        // asked again here.
        if (inhibition_ && inhibition_->inhibited())
            setState(State::IdleInhibited);
        else
            startShow();
    });
    connect(&source_, &IdleSource::idle, this, &IdleWatcher::onIdle);
    connect(&source_, &IdleSource::resumed, this, &IdleWatcher::onResumed);
    if (inhibition_)
        connect(inhibition_, &Inhibition::changed, this, &IdleWatcher::onInhibitionChanged);
}

IdleWatcher::~IdleWatcher() {
    endShow();
}

bool IdleWatcher::start() {
    if (!source_.start(delay_)) return false;
    publish();
    return true;
}

void IdleWatcher::onIdle() {
    sessionIdle_ = true;
    if (state_ != State::Waiting) return;
    if (inhibition_ && inhibition_->inhibited())
        setState(State::IdleInhibited);
    else
        startShow();
}

void IdleWatcher::onResumed() {
    sessionIdle_ = false;
    // Input does not end the show from here; the cleared flag makes onShowEnded go back to Waiting
    // instead of counting a new delay.
    if (state_ == State::Showing) return;
    restartTimer_.stop();
    setState(State::Waiting);
}

void IdleWatcher::onInhibitionChanged() {
    if (state_ == State::IdleInhibited && !inhibition_->inhibited()) restartDelay();
    publish();
}

void IdleWatcher::restartDelay() {
    setState(State::IdleRestarting);
    // With a delay of 300 s, a show that ends at second 1000 is followed by the next at 1300 if no
    // input or inhibitor comes.
    restartTimer_.start(delay_);
}

void IdleWatcher::startShow() {
    auto* show = new ShowProcess(show_, this);
    showProcess_ = show;
    connect(show, &ShowProcess::showOver, this, [this, show] {
        if (show == showProcess_) onShowEnded();
    });
    connect(show, &ShowProcess::finished, show, &QObject::deleteLater);
    setState(State::Showing);
    emit showActive(true);
    // The last saver's exit banner is closed first (SIGTERM, at most a few
    // seconds until SIGKILL): the show then starts on a desktop without it.
    if (bannerProcess_ && bannerProcess_->running()) {
        connect(bannerProcess_, &ShowProcess::finished, show, [this, show] { launch(*show); });
        bannerProcess_->end();
        return;
    }
    launch(*show);
}

void IdleWatcher::launch(ShowProcess& show) {
    show.start();
    // Once more with the show's pid, unless it could not be started at all.
    if (state_ == State::Showing && showProcess_ == &show) publish();
}

void IdleWatcher::endShowForInput() {
    if (state_ == State::Showing && showProcess_) showProcess_->end();
}

void IdleWatcher::onShowEnded() {
    if (state_ != State::Showing) return;
    // A process that lives on after its show shows the exit banner.
    if (showProcess_ && showProcess_->running()) {
        if (bannerProcess_) bannerProcess_->end();
        bannerProcess_ = showProcess_;
    }
    showProcess_ = nullptr;
    emit showActive(false);
    if (sessionIdle_)
        restartDelay();
    else
        setState(State::Waiting);
}

void IdleWatcher::endShow() {
    // Each waits for its process in its destructor.
    delete showProcess_.data();
    delete bannerProcess_.data();
}

void IdleWatcher::setState(State state) {
    state_ = state;
    publish();
}

void IdleWatcher::publish() {
    StateLines lines = description_;
    lines.emplace("state", stateName(state_));
    lines.emplace("since", std::to_string(QDateTime::currentMSecsSinceEpoch()));
    // A show that waits for the last banner to close has no process yet.
    if (showProcess_ && showProcess_->pid() > 0)
        lines.emplace("show-pid", std::to_string(showProcess_->pid()));
    if (bannerProcess_ && bannerProcess_->pid() > 0)
        lines.emplace("banner-pid", std::to_string(bannerProcess_->pid()));
    if (inhibition_)
        for (const QString& line : inhibition_->inhibitors())
            lines.emplace("inhibitor", line.toStdString());
    writeState(lines);
}

}  // namespace glimmora::idle
