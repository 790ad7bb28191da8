#pragma once
// Which idle source the session offers, picked in this order: GNOME's idle
// monitor when it is on the session bus (GNOME on Wayland or X11), then the
// Wayland compositor's idle protocol (ext-idle-notify-v1, else KDE's older
// org_kde_kwin_idle), then the X server's idle time (never on a Wayland
// session, whose X server sees only the input of X11 windows; see
// wayland_session.h for what makes a session Wayland).

#include <QDBusConnection>
#include <QString>
#include <memory>

#include "tools/idle/idle_source.h"
#include "tools/idle/wayland_session.h"

namespace glimmora::idle {

struct SessionProbe {
    QString kind;    // "X11", "Wayland", "GNOME on Wayland", ... with the desktop's name
    QString reason;  // why this source was picked, or why none could be
    std::unique_ptr<IdleSource> source;  // null when the session offers none
    bool gnome = false;
    WaylandSession wayland;
};

SessionProbe probeSession(QDBusConnection bus);

}  // namespace glimmora::idle
