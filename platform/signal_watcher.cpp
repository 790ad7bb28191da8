/*
 * Carries the first watched signal from its handler to a callback on the event loop. The number
 * crosses a non-blocking pipe as one byte; the notifier wakes readSignal, which restores the
 * default actions and stops watching before it runs the callback, so that runs at most once.
 */
#include "platform/signal_watcher.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>

namespace glimmora {

namespace {

constexpr int kWatchedSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The pipe's write end. A signal handler can reach nothing but static storage;
// this one value is all it needs.
volatile sig_atomic_t signalPipeWriteEnd = -1;

void restoreDefaultActions() {
    for (int number : kWatchedSignals) signal(number, SIG_DFL);
}

extern "C" void writeSignalToPipe(int number) {
    // The interrupted code may still need its errno, which write can change.
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    if (signalPipeWriteEnd >= 0) (void)!write(signalPipeWriteEnd, &byte, 1);
    errno = savedErrno;
}

}  // namespace

SignalWatcher::SignalWatcher(std::function<void(int)> onSignal) : onSignal_(std::move(onSignal)) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return;  // signals keep their default action
    readEnd_ = ends[0];
    // Set before the handlers are installed, so that the earliest signal finds the pipe.
    signalPipeWriteEnd = ends[1];
    notifier_ = new QSocketNotifier(readEnd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &SignalWatcher::readSignal);

    struct sigaction action = {};
    action.sa_handler = writeSignalToPipe;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : kWatchedSignals) sigaction(number, &action, nullptr);
}

SignalWatcher::~SignalWatcher() {
    if (readEnd_ < 0) return;
    // Handlers go first, then the stored descriptor, then the pipe: no handler may write to a
    // closed descriptor.
    restoreDefaultActions();
    const int writeEnd = signalPipeWriteEnd;
    signalPipeWriteEnd = -1;
    close(writeEnd);
    close(readEnd_);
}

void SignalWatcher::readSignal() {
    unsigned char byte = 0;
    if (read(readEnd_, &byte, 1) != 1) return;
    restoreDefaultActions();
    notifier_->setEnabled(false);
    if (onSignal_) onSignal_(byte);
}

}  // namespace glimmora
