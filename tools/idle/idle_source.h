#pragma once
// What the watcher asks of a session's idle time. Each session kind has one
// source in a file of its own (x11_sync_idle_source, ext_idle_notify_source,
// kde_idle_source, gnome_idle_source); every one is driven by the events of
// the X server, the compositor or the session bus, never by a polling timer.
//
// The contract: after start(delay), idle() is emitted once the user has not
// touched the keyboard or the pointer for delay; resumed() follows at the next
// input; then idle() again after the next quiet delay, and so on. failed()
// says that the source cannot go on (the display or the bus went away).

#include <QObject>
#include <QString>
#include <chrono>
#include <optional>

namespace glimmora::idle {

class IdleSource : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;
    ~IdleSource() override = default;

    // Begins watching; false (with failureText()) when the source cannot.
    virtual bool start(std::chrono::milliseconds delay) = 0;
    // Counts as input: the idle time starts again from zero where the
    // session allows a client to say so.
    virtual void simulateActivity() {}
    // The time since the last input, where the session tells it.
    virtual std::optional<std::chrono::milliseconds> idleTime() { return std::nullopt; }
    // One line: what the source watches, for --status.
    virtual QString description() const = 0;
    QString failureText() const { return failure_; }

  signals:
    void idle();
    void resumed();
    void failed(const QString& why);

  protected:
    bool fail(const QString& why) {
        failure_ = why;
        return false;
    }

  private:
    QString failure_;
};

}  // namespace glimmora::idle
