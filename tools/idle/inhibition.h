#pragma once
// Whether some program has asked the session not to start a screen saver now
// (a video player, a presentation, a browser playing full-screen video), and
// who. One implementation per way a session keeps such requests
// (screensaver_service, gnome_session_inhibition); on Wayland the compositor
// applies its own idle inhibitors to the idle protocol before the watcher hears
// of idle at all.

#include <QObject>
#include <QStringList>

namespace glimmora::idle {

class Inhibition : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;
    ~Inhibition() override = default;

    virtual bool inhibited() const = 0;
    // One line per active inhibitor: "APPLICATION: REASON".
    virtual QStringList inhibitors() const = 0;
    // Where the inhibitors come from, for --status.
    virtual QString description() const = 0;

  signals:
    void changed();
};

}  // namespace glimmora::idle
