#pragma once
// SignalWatcher: SIGTERM, SIGINT and SIGHUP end a run through its normal
// shutdown instead of killing the process on the spot. The signal handler
// only writes the signal's number into a pipe (the one thing a handler may
// safely do); the pipe's read end is watched by the event loop, which calls
// the handler given here on the user-interface thread. After the first such
// signal the default actions come back, so a second one ends a run that
// hangs in its shutdown.

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace glimmora {

class SignalWatcher final : public QObject {
    Q_OBJECT
  public:
    // onSignal receives the signal's number. One watcher per process; needs the
    // application object.
    explicit SignalWatcher(std::function<void(int)> onSignal);
    ~SignalWatcher() override;

    SignalWatcher(const SignalWatcher&) = delete;
    SignalWatcher& operator=(const SignalWatcher&) = delete;

  private:
    void readSignal();

    std::function<void(int)> onSignal_;
    QSocketNotifier* notifier_ = nullptr;
    int readEnd_ = -1;
};

}  // namespace glimmora
