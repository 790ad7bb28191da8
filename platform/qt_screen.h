#pragma once
// The show on a real window: ScreenWidget holds the display bitmap and paints
// it; QtSurface is the transition target on it (copies from the worker thread
// run on the GUI thread, which the worker waits for); QtUiDispatcher queues
// work on the GUI thread.

#include <QWidget>
#include <functional>

#include "core/bitmap32.h"
#include "trans/surface.h"
#include "trans/zoom_stretch.h"

namespace glimmora {

class ScreenWidget : public QWidget {
    Q_OBJECT
  public:
    explicit ScreenWidget(QWidget* parent = nullptr);

    // The display bitmap: what the widget shows. Changing it does not repaint;
    // call update() (or present()) for that.
    Bitmap32& display() { return display_; }
    const Bitmap32& display() const { return display_; }
    // Makes the display bitmap the widget's size (keeping what fits) and repaints.
    void fitDisplayToWidget();
    // Repaints rect now (rather than at the next idle moment), so a transition
    // step is on screen before the worker goes on.
    void present(const Rect& rect);
    // Repaints the region now: every rectangle of one step in one flush.
    void present(const QRegion& region);
    // Called on the GUI thread after every present(), once the pixels have been
    // handed to the window system: for measuring when steps reach the screen.
    void setPresentedHandler(std::function<void()> handler) { presented_ = std::move(handler); }
    // Keeps the display's size when the widget is resized and scales it to fill
    // the widget instead: for a window whose owner resizes it after the show
    // has begun at its first size (XScreenSaver's window, when the screen's
    // resolution changes).
    void setScaledToWidget(bool scaled) { scaledToWidget_ = scaled; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    bool scaled() const;

    Bitmap32 display_;
    bool scaledToWidget_ = false;
    std::function<void()> presented_;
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

  private:
    ScreenWidget& widget_;
    NearestStretch stretch_;  // used on the GUI thread only
};

class QtUiDispatcher final : public UiDispatcher {
  public:
    void post(std::function<void()> task) override;
    void processEvents() override;
};

}  // namespace glimmora
