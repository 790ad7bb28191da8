// A keyboard and a pointer for a Wayland compositor without input devices
// (a headless sway): the tests start it before the program under test, so that
// both devices exist when that program's window appears (a keyboard that
// appears later only delivers key releases to it), then drive it with one
// command a line on standard input:
//
//   key NAME             press and release a key (escape, a, x, f2, space, return)
//   press NAME           press a key
//   release NAME         release a key
//   move DX DY           move the pointer by DX, DY
//   moveto X Y W H       move the pointer to X, Y of a W x H layout
//   click BUTTON         press and release a button (left, right, middle)
//
// Each command answers "ok" once the compositor has received it (or "error:"
// and why); "ready" comes first, once both devices exist. The program ends at
// the end of its input. The compositor's socket is $WAYLAND_DISPLAY.

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

namespace {

struct NamedCode {
    std::string_view name;
    uint32_t code;  // Linux input event code
};

constexpr NamedCode kKeys[] = {
    {"escape", KEY_ESC}, {"a", KEY_A},         {"x", KEY_X},
    {"f2", KEY_F2},      {"space", KEY_SPACE}, {"return", KEY_ENTER},
};

constexpr NamedCode kButtons[] = {
    {"left", BTN_LEFT},
    {"right", BTN_RIGHT},
    {"middle", BTN_MIDDLE},
};

// The keymap the virtual keyboard announces: just the keys above. XKB key
// codes are the input event codes plus 8.
constexpr const char* kKeymap = R"(xkb_keymap {
xkb_keycodes "glimmora" {
    minimum = 8;
    maximum = 255;
    <ESC> = 9;
    <AC01> = 38;
    <AB02> = 53;
    <FK02> = 68;
    <SPCE> = 65;
    <RTRN> = 36;
};
xkb_types "glimmora" { include "complete" };
xkb_compatibility "glimmora" { include "complete" };
xkb_symbols "glimmora" {
    key <ESC> { [ Escape ] };
    key <AC01> { [ a, A ] };
    key <AB02> { [ x, X ] };
    key <FK02> { [ F2 ] };
    key <SPCE> { [ space ] };
    key <RTRN> { [ Return ] };
};
};
)";

template <size_t N>
bool lookUp(const NamedCode (&table)[N], std::string_view name, uint32_t& code) {
    for (const NamedCode& entry : table)
        if (entry.name == name) {
            code = entry.code;
            return true;
        }
    return false;
}

uint32_t nowMs() {
    using namespace std::chrono;
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

struct Globals {
    wl_seat* seat = nullptr;
    zwp_virtual_keyboard_manager_v1* keyboards = nullptr;
    zwlr_virtual_pointer_manager_v1* pointers = nullptr;
};

void onGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    auto& globals = *static_cast<Globals*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !globals.seat)
        globals.seat =
            static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (std::strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0)
        globals.keyboards = static_cast<zwp_virtual_keyboard_manager_v1*>(
            wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
    else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        globals.pointers = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
}

void onGlobalRemove(void*, wl_registry*, uint32_t) {}

constexpr wl_registry_listener kRegistryListener = {onGlobal, onGlobalRemove};

// Hands the keymap over in a memory file, as the protocol asks.
bool sendKeymap(zwp_virtual_keyboard_v1* keyboard) {
    const size_t size = std::strlen(kKeymap) + 1;
    const int fd = memfd_create("glimmora-keymap", MFD_CLOEXEC);
    if (fd < 0) return false;
    const bool written = write(fd, kKeymap, size) == ssize_t(size);
    if (written)
        zwp_virtual_keyboard_v1_keymap(keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
                                       uint32_t(size));
    close(fd);
    return written;
}

class VirtualInput {
  public:
    VirtualInput(zwp_virtual_keyboard_v1* keyboard, zwlr_virtual_pointer_v1* pointer)
        : keyboard_(keyboard), pointer_(pointer) {}

    // Carries one command line out; an empty string when done, else why not.
    std::string run(const std::string& line) {
        std::istringstream words(line);
        std::string verb, name;
        words >> verb;
        uint32_t code = 0;
        if (verb == "key" || verb == "press" || verb == "release") {
            if (!(words >> name) || !lookUp(kKeys, name, code)) return "unknown key";
            if (verb != "release") key(code, WL_KEYBOARD_KEY_STATE_PRESSED);
            if (verb != "press") key(code, WL_KEYBOARD_KEY_STATE_RELEASED);
            return {};
        }
        if (verb == "click") {
            if (!(words >> name) || !lookUp(kButtons, name, code)) return "unknown button";
            for (const auto state :
                 {WL_POINTER_BUTTON_STATE_PRESSED, WL_POINTER_BUTTON_STATE_RELEASED}) {
                zwlr_virtual_pointer_v1_button(pointer_, nowMs(), code, state);
                zwlr_virtual_pointer_v1_frame(pointer_);
            }
            return {};
        }
        if (verb == "move") {
            double dx = 0, dy = 0;
            if (!(words >> dx >> dy)) return "move needs DX DY";
            zwlr_virtual_pointer_v1_motion(pointer_, nowMs(), wl_fixed_from_double(dx),
                                           wl_fixed_from_double(dy));
            zwlr_virtual_pointer_v1_frame(pointer_);
            return {};
        }
        if (verb == "moveto") {
            uint32_t x = 0, y = 0, width = 0, height = 0;
            if (!(words >> x >> y >> width >> height) || x > width || y > height)
                return "moveto needs X Y W H within W x H";
            zwlr_virtual_pointer_v1_motion_absolute(pointer_, nowMs(), x, y, width, height);
            zwlr_virtual_pointer_v1_frame(pointer_);
            return {};
        }
        return "unknown command";
    }

  private:
    void key(uint32_t code, uint32_t state) {
        zwp_virtual_keyboard_v1_key(keyboard_, nowMs(), code, state);
    }

    zwp_virtual_keyboard_v1* keyboard_;
    zwlr_virtual_pointer_v1* pointer_;
};

}  // namespace

int main() {
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "no Wayland compositor at $WAYLAND_DISPLAY\n");
        return 1;
    }
    Globals globals;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, &globals);
    wl_display_roundtrip(display);
    if (!globals.seat || !globals.keyboards || !globals.pointers) {
        std::fprintf(stderr,
                     "the compositor offers no seat, virtual keyboard or virtual pointer\n");
        return 1;
    }
    zwp_virtual_keyboard_v1* keyboard =
        zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(globals.keyboards, globals.seat);
    zwlr_virtual_pointer_v1* pointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(globals.pointers, globals.seat);
    if (!sendKeymap(keyboard) || wl_display_roundtrip(display) < 0) {
        std::fprintf(stderr, "the virtual devices could not be made\n");
        return 1;
    }
    std::cout << "ready" << std::endl;

    VirtualInput input(keyboard, pointer);
    for (std::string line; std::getline(std::cin, line);) {
        if (line.empty()) continue;
        const std::string error = input.run(line);
        if (wl_display_roundtrip(display) < 0) {
            std::cout << "error: the compositor closed the connection" << std::endl;
            return 1;
        }
        std::cout << (error.empty() ? "ok" : "error: " + error) << std::endl;
    }
    zwlr_virtual_pointer_v1_destroy(pointer);
    zwp_virtual_keyboard_v1_destroy(keyboard);
    wl_display_roundtrip(display);
    zwlr_virtual_pointer_manager_v1_destroy(globals.pointers);
    zwp_virtual_keyboard_manager_v1_destroy(globals.keyboards);
    wl_seat_destroy(globals.seat);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return 0;
}
