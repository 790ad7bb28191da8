#pragma once
// The show on a real window: ScreenWidget holds the display bitmap, at the
// window's device pixels (its logical size times the screen's device pixel
// ratio, so a HiDPI screen shows every pixel of it), and paints it (on X11 the show's screens put
// it on their windows themselves, see presentDirectly); QtSurface is the transition target on it
// (copies from the worker thread run on the GUI thread, which the worker waits for; on a screen
// that presents directly, a step is held and sent when due); QtUiDispatcher
// queues work on the GUI thread.

#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "core/bitmap32.h"
#include "trans/surface.h"
#include "trans/zoom_stretch.h"

namespace glimmora {

class XShmPresenter;

// The size in device pixels of a logical size on a screen of that scale.
QSize deviceSizeOf(QSize logical, double scale);

class ScreenWidget : public QWidget {
    Q_OBJECT
  public:
    explicit ScreenWidget(QWidget* parent = nullptr);
    ~ScreenWidget() override;

    // Puts the display on the window through the X server's shared memory
    // instead of the toolkit's backing store, where the window system allows
    // it: a transition step then costs the GUI thread the copy of what it
    // changed and no wait for the server. The widget becomes a native window
    // of its own; widgets meant to show over it must be native windows too
    // (Qt::WA_NativeWindow), or it hides them. Elsewhere nothing changes.
    void presentDirectly();

    // The display bitmap: what the widget shows, in device pixels. Changing it
    // does not repaint; call update() (or present()) for that.
    Bitmap32& display() { return display_; }
    const Bitmap32& display() const { return display_; }
    // The widget's size in device pixels, and its device pixels per logical pixel.
    QSize deviceSize() const;
    double scale() const { return devicePixelRatioF(); }
    // Makes the display bitmap the widget's device size (keeping what fits) and
    // repaints; when the size changed, calls the device-size handler.
    void fitDisplayToWidget();
    // Called on the GUI thread when fitDisplayToWidget() gave the display a new
    // size (the window was resized, or moved to a screen of another scale).
    void setDeviceSizeHandler(std::function<void(QSize)> handler) {
        deviceSizeChanged_ = std::move(handler);
    }
    // Repaints rect (device pixels) now (rather than at the next idle moment),
    // so a transition step is on screen before the worker goes on.
    void present(const Rect& rect);
    // Repaints the rectangles now: every rectangle of one step in one flush.
    void present(std::span<const Rect> rects);
    // The two halves of present() for a step that is shown when it is due:
    // stage() gets rects ready to be shown, showStaged() shows everything
    // staged since. Where the widget does not present directly, stage()
    // presents at once. showStaged() may be called from any thread: the
    // transition's worker calls it when the step is due, which spares the
    // step a trip through the GUI thread's event loop.
    void stage(std::span<const Rect> rects);
    void showStaged();
    bool presentsDirectly() const { return direct_.load(std::memory_order_relaxed); }
    // Called after every present() and showStaged(), on their thread, once the
    // pixels have been handed to the window system: for measuring when steps
    // reach the screen.
    void setPresentedHandler(std::function<void()> handler) { presented_ = std::move(handler); }
    // Keeps the display's size when the widget is resized and scales it to fill
    // the widget instead: for a window whose owner resizes it after the show
    // has begun at its first size (XScreenSaver's window, when the screen's
    // resolution changes).
    void setScaledToWidget(bool scaled) { scaledToWidget_ = scaled; }

    QPaintEngine* paintEngine() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    bool scaled() const;
    // The presenter for the widget's size; when the shared image cannot be
    // had, false, and the widget falls back to the toolkit's way for good.
    bool havePresenter();
    // The direct way of stage() and paintEvent(): copies rects of the display
    // into the window's shared image (the whole display scaled, when scaled),
    // and sends them when send is set. False when the widget has fallen back
    // to the toolkit's way.
    bool putOnWindow(std::span<const QRect> rects, bool send);

    Bitmap32 display_;
    std::mutex presenterMutex_;  // presenter_ is used by the worker in showStaged()
    std::unique_ptr<XShmPresenter> presenter_;
    std::atomic<bool> direct_ = false;  // read by the transition's worker
    bool scaledToWidget_ = false;
    std::function<void()> presented_;
    std::function<void(QSize)> deviceSizeChanged_;
};

class QtSurface final : public Surface {
  public:
    explicit QtSurface(ScreenWidget& widget) : widget_(widget) {}
    void draw(const Bitmap32& picture, const Rect& srcRect, const Rect& dstRect) override;
    // All copies of one step in one trip to the GUI thread and one repaint of
    // just the rectangles they changed.
    void drawBatch(std::span<const RectCopy> copies) override;
    // A frame of the display's size becomes the display; the worker gets the
    // display's previous pixels back.
    void showWhole(Bitmap32& picture) override;
    void grab(Bitmap32& into) override;
    bool holdsSteps() const override { return widget_.presentsDirectly(); }
    void holdStep() override { holding_ = true; }
    void showStep() override;

  private:
    // Shows rects of the widget's display now, or stages them while a step is held.
    void show(std::span<const Rect> rects);

    ScreenWidget& widget_;
    // Set and cleared by the worker; read on the GUI thread only inside the
    // worker's calls (runOnGuiThread), which are ordered after the worker's
    // writes and which the worker waits for.
    bool holding_ = false;
    NearestStretch stretch_;     // used on the GUI thread only
    std::vector<Rect> changed_;  // a step's rectangles, reused from step to step
};

class QtUiDispatcher final : public UiDispatcher {
  public:
    void post(std::function<void()> task) override;
    void processEvents() override;
};

}  // namespace glimmora
