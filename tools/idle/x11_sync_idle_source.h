#pragma once
// Idle time on X11. The server's idle time is the one the MIT-SCREEN-SAVER
// extension reports (used for the idle time of --status); the watcher is
// woken through the SYNC extension's IDLETIME system counter, which counts
// the same milliseconds since the last input. Two alarms take turns on it:
// "IDLETIME has reached the delay" (idle) and "IDLETIME has fallen below the
// delay", which happens only when input resets it (resumed). The server
// checks them when input arrives or the counter crosses the value, so the
// watcher gets one event per change and sleeps in between; unlike arming a
// timer from the extension's idle time, nothing wakes it while the user works,
// and unlike the extension's own notify events it changes no server setting
// (the screen saver timeout of `xset s` stays the user's).

#include <xcb/sync.h>
#include <xcb/xcb.h>

#include <QSocketNotifier>
#include <memory>

#include "tools/idle/idle_source.h"

namespace glimmora::idle {

class X11SyncIdleSource : public IdleSource {
    Q_OBJECT
  public:
    // Connects to $DISPLAY; connected() says whether that worked.
    explicit X11SyncIdleSource(QObject* parent = nullptr);
    ~X11SyncIdleSource() override;

    bool connected() const { return connection_ != nullptr; }
    bool start(std::chrono::milliseconds delay) override;
    void simulateActivity() override;
    std::optional<std::chrono::milliseconds> idleTime() override;
    QString description() const override;

  private:
    enum class Waiting { ForIdle, ForInput };
    void armAlarm(Waiting what);
    void readEvents();

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    uint8_t syncFirstEvent_ = 0;
    xcb_sync_counter_t idleCounter_ = 0;
    xcb_sync_alarm_t alarm_ = 0;
    bool alarmCreated_ = false;
    Waiting waiting_ = Waiting::ForIdle;
    std::chrono::milliseconds delay_{0};
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace glimmora::idle
