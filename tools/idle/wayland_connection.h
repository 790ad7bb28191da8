#pragma once
// The watcher's connection to a Wayland compositor: the globals it offers,
// the first seat, and the compositor's events read when its socket has some.
// The idle sources of Wayland bind their protocol through it.

#include <QObject>
#include <QSocketNotifier>
#include <memory>
#include <string>
#include <vector>

struct wl_display;
struct wl_registry;
struct wl_seat;
struct wl_interface;

namespace glimmora::idle {

class WaylandConnection : public QObject {
    Q_OBJECT
  public:
    // Connects to the compositor at display (a socket name in
    // $XDG_RUNTIME_DIR or an absolute path); null when there is none there.
    static std::unique_ptr<WaylandConnection> open(const std::string& display);
    ~WaylandConnection() override;

    bool offers(const char* interfaceName) const;
    // Binds the global of that interface at version (at most what is offered);
    // null when the compositor does not offer it.
    void* bind(const wl_interface* interface, uint32_t version);
    wl_seat* seat() const { return seat_; }
    // Sends what was asked and reads events as they come from now on.
    void watch();
    void flush();

  signals:
    void lost();

  private:
    struct Global {
        uint32_t name;
        std::string interface;
        uint32_t version;
    };
    WaylandConnection(wl_display* display);
    void readEvents();
    static void onGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
                         uint32_t version);
    static void onGlobalRemove(void* data, wl_registry* registry, uint32_t name);

    wl_display* display_;
    wl_registry* registry_ = nullptr;
    wl_seat* seat_ = nullptr;
    std::vector<Global> globals_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace glimmora::idle
