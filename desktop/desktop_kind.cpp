/*
 * Maps facts about a session to a DesktopKind. sessionDesktopKind first asks desktopKindFor, which
 * looks up each listed name in one table; only when that answers BareX, its value for no known
 * name, do the other facts count. Both work from their arguments and read no environment variables
 * themselves.
 */
#include <cctype>

#include "desktop/desktop_wallpaper.h"

namespace glimmora {

namespace {

struct DesktopName {
    std::string_view name;
    DesktopKind kind;
};

// Names as desktops set them in XDG_CURRENT_DESKTOP. Unity and Pantheon keep
// GNOME's background settings.
constexpr DesktopName kDesktopNames[] = {
    {"GNOME", DesktopKind::Gnome},
    {"GNOME-Classic", DesktopKind::Gnome},
    {"GNOME-Flashback", DesktopKind::Gnome},
    {"Unity", DesktopKind::Gnome},
    {"Pantheon", DesktopKind::Gnome},
    {"Budgie", DesktopKind::Budgie},
    {"X-Cinnamon", DesktopKind::Cinnamon},
    {"Cinnamon", DesktopKind::Cinnamon},
    {"MATE", DesktopKind::Mate},
    {"KDE", DesktopKind::Plasma},
    {"XFCE", DesktopKind::Xfce},
    {"sway", DesktopKind::Sway},
    {"Hyprland", DesktopKind::Hyprland},
};

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts are needed because tolower is undefined for negative values other than EOF.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

DesktopKind desktopKindFor(std::string_view xdgCurrentDesktop) {
    while (!xdgCurrentDesktop.empty()) {
        const size_t colon = xdgCurrentDesktop.find(':');
        // Without a colon, substr takes the whole rest. "ubuntu:GNOME" gives "ubuntu", which the
        // table lacks, then "GNOME", which decides.
        const std::string_view name = xdgCurrentDesktop.substr(0, colon);
        for (const DesktopName& known : kDesktopNames)
            if (sameIgnoringCase(name, known.name)) return known.kind;
        if (colon == std::string_view::npos) break;
        xdgCurrentDesktop.remove_prefix(colon + 1);
    }
    return DesktopKind::BareX;
}

DesktopKind sessionDesktopKind(const SessionFacts& facts) {
    const DesktopKind named = desktopKindFor(facts.xdgCurrentDesktop);
    if (named != DesktopKind::BareX) return named;
    // These two are tested before wayland, which would otherwise turn them into OtherWayland.
    if (facts.swaySocket) return DesktopKind::Sway;
    if (facts.hyprlandInstance) return DesktopKind::Hyprland;
    return facts.wayland ? DesktopKind::OtherWayland : DesktopKind::BareX;
}

}  // namespace glimmora
