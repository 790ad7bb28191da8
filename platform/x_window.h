#pragma once
// What the player needs of X11 windows that are not its own, and of the
// desktop's view of its own windows: the size of a window another program
// gave it (a preview's parent, the window of XScreenSaver), a watch on that
// window's size and life, and the task-bar hint. Everything here does nothing
// when the application does not run on X11.

#include <QObject>
#include <QRect>
#include <QSize>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <optional>

class QWidget;
struct xcb_connection_t;

namespace glimmora {

// True when the application runs on the X11 platform.
bool onX11();

// The toolkit's connection to the X server; null when not on X11.
xcb_connection_t* xConnection();

// The size of an X11 window; nothing when it does not exist (or not on X11).
std::optional<QSize> xWindowSize(uint64_t window);

// Where an X11 window is on its screen: its rectangle in the root window's
// coordinates; nothing when it does not exist (or not on X11).
std::optional<QRect> xWindowOnScreen(uint64_t window);

// The root window of the default screen; 0 when not on X11.
uint64_t xRootWindow();

// Keeps a top-level widget out of the task bar and the pager: its native
// window gets the states the desktop's panels look for before it is mapped.
void keepOutOfTaskBar(QWidget& topLevel);

// Watches a window of another program: calls onResized with its new size when
// that changes and onGone once when the window no longer exists. It polls a
// few times a second: the window belongs to another client, whose events this
// program would have to ask the server for behind the toolkit's back.
class XWindowWatcher final : public QObject {
    Q_OBJECT
  public:
    XWindowWatcher(uint64_t window, std::function<void(QSize)> onResized,
                   std::function<void()> onGone, QObject* parent = nullptr);

  private:
    void check();

    uint64_t window_;
    std::optional<QSize> size_;
    std::function<void(QSize)> onResized_;
    std::function<void()> onGone_;
    QTimer timer_;
};

}  // namespace glimmora
