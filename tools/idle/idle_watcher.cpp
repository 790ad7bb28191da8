/*
 * Runs the show as a child process from a four-state machine fed by the idle source, the
 * inhibition and a one-shot timer. An idle event leads to the show or, while inhibited, to waiting
 * for the inhibitors to go; the end of the show or of the inhibition leads to a fresh delay if the
 * session is still idle. State changes go through setState, which also writes the state file.
 * sessionIdle_ follows the source separately, so it stays current while a show runs.
 */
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
    process_ = std::make_unique<QProcess>();
    process_->setProcessChannelMode(QProcess::ForwardedChannels);
    process_->setInputChannelMode(QProcess::ForwardedInputChannel);
    QStringList arguments;
    for (const std::string& argument : show_.arguments)
        arguments << QString::fromStdString(argument);
    process_->setProgram(QString::fromStdString(show_.program));
    process_->setArguments(arguments);
    connect(process_.get(), &QProcess::finished, this, &IdleWatcher::onShowEnded);
    connect(process_.get(), &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart) return;
        std::fprintf(stderr, "glimmora-idle: cannot start %s\n", show_.program.c_str());
        onShowEnded();
    });
    // Showing is set before start(), since a failure can be reported from inside it and
    // onShowEnded ignores calls in other states.
    setState(State::Showing);
    emit showActive(true);
    process_->start();
    // Once more with the show's pid, unless it could not be started at all.
    if (state_ == State::Showing) publish();
}

void IdleWatcher::endShowForInput() {
    // This only asks the process to end; the state changes later, when finished reaches
    // onShowEnded.
    if (state_ == State::Showing && process_) process_->terminate();
}

void IdleWatcher::onShowEnded() {
    if (state_ != State::Showing) return;
    // This runs inside a signal of the process itself, so the object is deleted later from the
    // event loop. Releasing it first also keeps show-pid out of the next published state.
    process_.release()->deleteLater();
    emit showActive(false);
    if (sessionIdle_)
        restartDelay();
    else
        setState(State::Waiting);
}

void IdleWatcher::endShow() {
    if (!process_ || process_->state() == QProcess::NotRunning) return;
    // Without the disconnect, the end of the process during the wait would run onShowEnded and
    // could start a new delay. The wait is up to 3 s after terminate() and up to 3 s more after
    // kill().
    process_->disconnect(this);
    process_->terminate();
    if (!process_->waitForFinished(3000)) {
        process_->kill();
        process_->waitForFinished(3000);
    }
}

void IdleWatcher::setState(State state) {
    state_ = state;
    publish();
}

void IdleWatcher::publish() {
    StateLines lines = description_;
    lines.emplace("state", stateName(state_));
    lines.emplace("since", std::to_string(QDateTime::currentMSecsSinceEpoch()));
    if (process_) lines.emplace("show-pid", std::to_string(process_->processId()));
    if (inhibition_)
        for (const QString& line : inhibition_->inhibitors())
            lines.emplace("inhibitor", line.toStdString());
    writeState(lines);
}

}  // namespace glimmora::idle
