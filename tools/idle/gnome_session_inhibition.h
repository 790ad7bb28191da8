#pragma once
// Inhibitors on GNOME: the session manager (org.gnome.SessionManager) keeps
// them; the ones that carry the idle flag (8) hold the show off. The watcher
// asks again whenever one is added or removed.

#include <QDBusConnection>

#include "tools/idle/inhibition.h"

namespace glimmora::idle {

class GnomeSessionInhibition : public Inhibition {
    Q_OBJECT
  public:
    static constexpr const char* kService = "org.gnome.SessionManager";
    static constexpr uint kIdleFlag = 8;

    explicit GnomeSessionInhibition(QDBusConnection bus, QObject* parent = nullptr);

    bool inhibited() const override { return inhibited_; }
    QStringList inhibitors() const override;
    QString description() const override;

  private slots:
    void refresh();

  private:
    QDBusConnection bus_;
    bool inhibited_ = false;
};

}  // namespace glimmora::idle
