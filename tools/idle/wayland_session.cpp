/*
 * Decides from the environment whether the session is Wayland and, when the display is not named,
 * tries the runtime folder's sockets for it. findWaylandSession() fills a WaylandSession, and
 * showEnvironment() turns that into the variables a show needs beyond those it inherits. Nothing
 * is cached: each call reads the environment anew.
 */
#include "tools/idle/wayland_session.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QString>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

namespace glimmora::idle {

namespace {

std::string environment(const char* name) {
    return qEnvironmentVariable(name).toStdString();
}

// N of "wayland-N"; -1 for any other name.
long socketNumber(const std::string& name) {
    constexpr std::string_view prefix = "wayland-";
    // At most six digits, so the number fits a long. wayland-12 gives 12, while wayland-0.lock and
    // a bare wayland- give -1.
    if (!name.starts_with(prefix) || name.size() == prefix.size() ||
        name.size() > prefix.size() + 6)
        return -1;
    long number = 0;
    for (char c : name.substr(prefix.size())) {
        if (c < '0' || c > '9') return -1;
        number = number * 10 + (c - '0');
    }
    return number;
}

// A socket left behind by a compositor that ended refuses connections.
bool takesClients(const std::string& path) {
    sockaddr_un address{};
    // Strictly shorter than sun_path, so the zeroed array keeps a closing NUL.
    if (path.size() >= sizeof address.sun_path) return false;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size());
    const bool taken =
        connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return taken;
}

}  // namespace

std::string findCompositorSocket(const std::string& runtimeFolder) {
    if (runtimeFolder.empty()) return {};
    std::vector<std::pair<long, std::string>> sockets;
    std::error_code error;
    // With an error_code, a folder that cannot be opened yields no entries instead of throwing.
    for (const auto& entry : std::filesystem::directory_iterator(runtimeFolder, error)) {
        const std::string name = entry.path().filename().string();
        const long number = socketNumber(name);
        std::error_code typeError;
        if (number >= 0 && entry.is_socket(typeError)) sockets.emplace_back(number, name);
    }
    // By number, so wayland-2 is tried before wayland-10, which text order would put first.
    std::sort(sockets.begin(), sockets.end());
    for (const auto& [number, name] : sockets)
        if (takesClients(runtimeFolder + "/" + name)) return name;
    return {};
}

WaylandSession findWaylandSession() {
    WaylandSession session;
    session.display = environment("WAYLAND_DISPLAY");
    session.wayland = !session.display.empty() || environment("XDG_SESSION_TYPE") == "wayland";
    if (session.wayland && session.display.empty()) {
        session.display = findCompositorSocket(environment("XDG_RUNTIME_DIR"));
        session.found = !session.display.empty();
    }
    return session;
}

std::map<std::string, std::string> showEnvironment(const WaylandSession& session) {
    std::map<std::string, std::string> changes;
    // A Wayland session whose socket was not found changes nothing, and the show inherits the
    // watcher's environment as it is.
    if (!session.wayland || session.display.empty()) return changes;
    // A given WAYLAND_DISPLAY is inherited anyway; only one found in the folder has to be added.
    if (session.found) changes["WAYLAND_DISPLAY"] = session.display;
    if (environment("QT_QPA_PLATFORM").empty()) changes["QT_QPA_PLATFORM"] = "wayland;xcb";
    return changes;
}

}  // namespace glimmora::idle
