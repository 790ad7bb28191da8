#pragma once
// The watcher: starts the saver's show when the session has been idle for the
// delay and no inhibitor holds it off, waits for the show to end, then for the
// next idle period.
//
// The show is over when the saver says so, before its exit banner, or when its
// process ends (show_process.h). A process whose banner is still up when the
// next show is due is ended first, and the show starts once it has gone (a
// few seconds at most, SIGKILL after SIGTERM): the banner is the saver's
// word after a show, for a user who came back; one who has gone away again
// finds the next show's banner instead, and the watcher never keeps more than
// one such process.
//
// After the show ends, or after the last inhibitor is gone while the session
// stays idle, the delay is counted again from that moment (a one-shot timer,
// cancelled by the next input), so that the show neither starts again at once
// after a show that ended by itself nor the moment a video player lets go.

#include <QPointer>
#include <QTimer>
#include <chrono>
#include <memory>
#include <string>

#include "tools/idle/idle_source.h"
#include "tools/idle/inhibition.h"
#include "tools/idle/runtime_files.h"
#include "tools/idle/show_command.h"
#include "tools/idle/show_process.h"

namespace glimmora::idle {

class IdleWatcher : public QObject {
    Q_OBJECT
  public:
    enum class State { Waiting, IdleInhibited, IdleRestarting, Showing };

    // inhibition may be null (the compositor keeps the inhibitors).
    IdleWatcher(IdleSource& source, Inhibition* inhibition, ShowCommand show,
                std::chrono::milliseconds delay, StateLines description);
    ~IdleWatcher() override;

    bool start();
    // Ends the show if one runs, and a saver still showing its exit banner
    // (SIGTERM, then SIGKILL after a while), and waits for them.
    void endShow();
    // Input counted by a program (SimulateUserActivity) ends a running show
    // as real input would; the watcher goes on.
    void endShowForInput();

  signals:
    void showActive(bool active);

  private:
    void onIdle();
    void onResumed();
    void onInhibitionChanged();
    void startShow();
    void launch(ShowProcess& show);
    void onShowEnded();
    void restartDelay();
    void setState(State state);
    void publish();

    IdleSource& source_;
    Inhibition* inhibition_;
    ShowCommand show_;
    std::chrono::milliseconds delay_;
    StateLines description_;
    State state_ = State::Waiting;
    bool sessionIdle_ = false;
    QTimer restartTimer_;
    // The running show; the last show's process while its exit banner is up.
    // Both are children of the watcher that delete themselves once ended.
    QPointer<ShowProcess> showProcess_;
    QPointer<ShowProcess> bannerProcess_;
};

const char* stateName(IdleWatcher::State state);

}  // namespace glimmora::idle
