#include "ui/compositor_centring.h"

#if GLIMMORA_COMPOSITOR_CENTRING
#include <wayland-client.h>

#include <qpa/qplatformnativeinterface.h>
#include <QGuiApplication>
#include <QWindow>
#include <cstring>

namespace glimmora {

namespace {

// gtk_shell1 and gtk_surface1 at version 1, as the compositor declares them:
// every request up to the one used, in order, and every event of version 1,
// which the connection must be able to read even though nothing listens.
extern const wl_interface gtkSurfaceInterface;

const wl_interface* getGtkSurfaceTypes[] = {&gtkSurfaceInterface, &wl_surface_interface};
const wl_interface* noTypes[] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

const wl_message gtkShellRequests[] = {
    {"get_gtk_surface", "no", getGtkSurfaceTypes},
    {"set_startup_id", "?s", noTypes},
    {"system_bell", "?o", getGtkSurfaceTypes},
};
const wl_message gtkShellEvents[] = {{"capabilities", "u", noTypes}};
const wl_interface gtkShellInterface = {"gtk_shell1", 1, 3, gtkShellRequests, 1, gtkShellEvents};

const wl_message gtkSurfaceRequests[] = {
    {"set_dbus_properties", "?s?s?s?s?s?s", noTypes},
    {"set_modal", "", noTypes},
    {"unset_modal", "", noTypes},
    {"present", "u", noTypes},
};
const wl_message gtkSurfaceEvents[] = {{"configure", "a", noTypes}};
const wl_interface gtkSurfaceInterface = {"gtk_surface1",     1, 4,
                                          gtkSurfaceRequests, 1, gtkSurfaceEvents};

constexpr uint32_t kGetGtkSurface = 0;
constexpr uint32_t kSetModal = 1;

void onGlobal(void* data, wl_registry*, uint32_t name, const char* interface, uint32_t) {
    if (std::strcmp(interface, gtkShellInterface.name) == 0) *static_cast<uint32_t*>(data) = name;
}
void onGlobalRemove(void*, wl_registry*, uint32_t) {}

}  // namespace

void askCompositorToCentre(QWindow& window) {
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return;
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    if (!native) return;
    auto* display = static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display"));
    auto* surface = static_cast<wl_surface*>(native->nativeResourceForWindow("surface", &window));
    if (!display || !surface) return;

    // A queue of its own: the toolkit's never sees these objects' events.
    wl_event_queue* queue = wl_display_create_queue(display);
    auto* wrapped = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapped), queue);
    wl_registry* registry = wl_display_get_registry(wrapped);
    static const wl_registry_listener listener = {onGlobal, onGlobalRemove};
    uint32_t shellName = 0;
    wl_registry_add_listener(registry, &listener, &shellName);
    wl_display_roundtrip_queue(display, queue);
    if (shellName != 0) {
        auto* shell =
            static_cast<wl_proxy*>(wl_registry_bind(registry, shellName, &gtkShellInterface, 1));
        wl_proxy* gtkSurface = wl_proxy_marshal_flags(shell, kGetGtkSurface, &gtkSurfaceInterface,
                                                      1, 0, nullptr, surface);
        wl_proxy_marshal_flags(gtkSurface, kSetModal, nullptr, 1, 0);
        wl_display_flush(display);
        // Version 1 has no destructor requests: the hint stays with the
        // surface, the client side lets go of both objects.
        wl_proxy_destroy(gtkSurface);
        wl_proxy_destroy(shell);
    }
    wl_registry_destroy(registry);
    wl_proxy_wrapper_destroy(wrapped);
    wl_event_queue_destroy(queue);
}

}  // namespace glimmora

#else
// Built without Qt's platform interface (see CMakeLists.txt): mutter places
// the window by its own rule.
namespace glimmora {
void askCompositorToCentre(QWindow&) {}
}  // namespace glimmora
#endif
