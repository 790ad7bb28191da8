/*
 * Keeps the show's picture in a bitmap of device pixels and brings changed rectangles of it to the
 * window. A transition's worker calls QtSurface, which changes the bitmap on the GUI thread and
 * then has ScreenWidget present the rectangles or stage them for showStep(). The widget shows them
 * either through the shared-memory presenter or through Qt's painting, and drops from the first to
 * the second when no presenter can be made. The presenter is shared between the two threads under
 * presenterMutex_; the bitmap is changed on the GUI thread.
 */
#include "platform/qt_screen.h"

#include <QCoreApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QThread>
#include <QVarLengthArray>
#include <cmath>

#include "core/blit.h"
#include "platform/gui_thread_call.h"
#include "platform/qt_bitmap.h"
#include "platform/x_shm_presenter.h"
#include "platform/x_window.h"

namespace glimmora {

namespace {

QRect toQRect(const Rect& r) {
    return QRect(r.left, r.top, r.width(), r.height());
}

// The logical rectangle that covers a rectangle of device pixels.
QRect toLogical(const QRect& device, double scale) {
    // Rounds outward, so no changed pixel is left out. QRect's right() is the last pixel inside,
    // hence the + 1 before scaling and the - 1 after. At scale 1.5, device pixel 1 alone spans
    // 0.67 to 1.33 and gives logical pixels 0 and 1.
    if (scale == 1.0) return device;
    const int left = int(std::floor(device.left() / scale));
    const int top = int(std::floor(device.top() / scale));
    const int right = int(std::ceil((device.right() + 1) / scale));
    const int bottom = int(std::ceil((device.bottom() + 1) / scale));
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

// The device pixels a logical rectangle covers.
QRect toDevice(const QRect& logical, double scale) {
    // Rounds outward too: at scale 1.5, logical pixel 1 spans 1.5 to 3 and gives device pixels 1
    // and 2. The result can reach past the display's edge, so paintEvent() cuts it to the image.
    if (scale == 1.0) return logical;
    const int left = int(std::floor(logical.left() * scale));
    const int top = int(std::floor(logical.top() * scale));
    const int right = int(std::ceil((logical.right() + 1) * scale));
    const int bottom = int(std::ceil((logical.bottom() + 1) * scale));
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

}  // namespace

QSize deviceSizeOf(QSize logical, double scale) {
    // Rounds to the nearest pixel, not outward: 1001 logical pixels at 1.25 are 1251.25 and give
    // 1251.
    return QSize(int(std::lround(logical.width() * scale)),
                 int(std::lround(logical.height() * scale)));
}

ScreenWidget::ScreenWidget(QWidget* parent) : QWidget(parent) {
    // Promises Qt that paintEvent() fills the whole area itself, so nothing is erased first and
    // steps do not flicker.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
}

// Defined here because destroying presenter_ needs the complete XShmPresenter, which the header
// only declares.
ScreenWidget::~ScreenWidget() = default;

void ScreenWidget::presentDirectly() {
    if (direct_ || !onX11()) return;
    setAttribute(Qt::WA_NativeWindow);
    // winId() creates the native window if there is none yet. When the presenter is not supported,
    // direct_ stays false and Qt goes on painting the widget.
    if (!XShmPresenter::supported(winId())) return;
    setAttribute(Qt::WA_PaintOnScreen);
    direct_ = true;
}

QPaintEngine* ScreenWidget::paintEngine() const {
    // Nothing paints on the widget with a painter while it puts its pixels on
    // the window itself.
    return direct_ ? nullptr : QWidget::paintEngine();
}

QSize ScreenWidget::deviceSize() const {
    return deviceSizeOf(size(), devicePixelRatioF());
}

// Called with presenterMutex_ held, since it may replace the presenter that the worker sends from.
bool ScreenWidget::havePresenter() {
    // A new one when the size changed, or the native window was made anew
    // (the toolkit does that when a window is given another parent). The
    // native window has the widget's device pixels.
    const QSize device = deviceSize();
    if (!presenter_ || presenter_->size() != device || presenter_->window() != winId()) {
        presenter_.reset();
        presenter_ = XShmPresenter::create(winId(), device);
    }
    if (presenter_) return true;
    // From here on present() and paintEvent() take Qt's way; update() queues a full repaint, so
    // what the direct way could not show still appears.
    direct_ = false;
    setAttribute(Qt::WA_PaintOnScreen, false);
    update();
    return false;
}

bool ScreenWidget::putOnWindow(std::span<const QRect> rects, bool send) {
    const std::lock_guard lock(presenterMutex_);
    if (!havePresenter()) return false;
    const QImage image = imageView(display_, QImage::Format_RGB32);
    // When scaled, a rectangle of the display does not match the same pixels of the window, so the
    // whole picture is copied.
    if (scaled())
        presenter_->copyScaled(image);
    else
        presenter_->copy(image, rects);
    if (send) presenter_->send();
    return true;
}

void ScreenWidget::stage(std::span<const Rect> rects) {
    if (direct_) {
        QVarLengthArray<QRect, 16> qrects;
        for (const Rect& r : rects) qrects.append(toQRect(r));
        if (putOnWindow(qrects, false)) return;
    }
    // A failed putOnWindow() has already cleared direct_, so present() paints through Qt and does
    // not come back here.
    present(rects);
}

void ScreenWidget::showStaged() {
    {
        // The lock ends before the handler runs, so the handler does not hold up the GUI thread's
        // copying.
        const std::lock_guard lock(presenterMutex_);
        if (presenter_) presenter_->send();
    }
    if (presented_) presented_();
}

void ScreenWidget::fitDisplayToWidget() {
    const QSize device = deviceSize();
    if (device.isEmpty() ||
        (display_.width() == device.width() && display_.height() == device.height()))
        return;
    // The area gained is black: a display grown from 800 to 1000 pixels wide keeps its picture at
    // the left and gets 200 black columns.
    Bitmap32 resized(device.width(), device.height());
    resized.fill(kOpaqueBlack);
    copyRect(resized, display_.bounds(), display_, display_.bounds());
    display_ = std::move(resized);
    update();
    if (deviceSizeChanged_) deviceSizeChanged_(device);
}

bool ScreenWidget::scaled() const {
    const QSize device = deviceSize();
    return scaledToWidget_ &&
           (display_.width() != device.width() || display_.height() != device.height());
}

void ScreenWidget::present(const Rect& rect) {
    present(std::span<const Rect>(&rect, 1));
}

void ScreenWidget::present(std::span<const Rect> rects) {
    if (direct_) {
        stage(rects);
        return showStaged();
    }
    if (scaled()) {
        // repaint() paints before it returns, where update() would wait for the event loop; the
        // worker relies on this to stay in step.
        repaint();
    } else {
        const double ratio = devicePixelRatioF();
        QRegion region;
        for (const Rect& r : rects)
            region += toLogical(toQRect(intersect(r, display_.bounds())), ratio);
        repaint(region);
    }
    if (presented_) presented_();
}

void ScreenWidget::resizeEvent(QResizeEvent*) {
    if (scaledToWidget_) return update();
    fitDisplayToWidget();
}

// Fitting the display here cannot cause endless repaints: it calls update() only when the size
// differs, and by the next paint the sizes agree.
void ScreenWidget::paintEvent(QPaintEvent* event) {
    // A window moved to a screen of another scale gets no resize event.
    if (!scaledToWidget_) fitDisplayToWidget();
    const double ratio = devicePixelRatioF();
    if (direct_) {
        QVarLengthArray<QRect, 16> device;
        for (const QRect& r : event->region()) device.append(toDevice(r, ratio));
        // The result needs no check: on failure havePresenter() has already queued a repaint
        // through Qt.
        putOnWindow(device, true);
        return;
    }
    QPainter painter(this);
    if (display_.isEmpty()) {
        painter.fillRect(event->rect(), Qt::black);
        return;
    }
    // Shown opaque, whatever the pixels' alpha.
    QImage image = imageView(display_, QImage::Format_RGB32);
    if (scaled()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect(), image);
        return;
    }
    // The display's pixels one to one on the window's device pixels.
    image.setDevicePixelRatio(ratio);
    for (const QRect& r : event->region()) {
        // Cut to the image because toDevice() rounds outward: a widget 1001 wide at 1.25 gives
        // 1252 pixels, while its display has 1251.
        const QRect source = toDevice(r, ratio).intersected(image.rect());
        if (source.isEmpty()) continue;
        // Fractions are kept so that the painter's own scaling lands on whole device pixels: at
        // 1.5, source pixel 1 becomes 0.667 and is drawn at 1 again.
        const QRectF target(source.x() / ratio, source.y() / ratio, source.width() / ratio,
                            source.height() / ratio);
        painter.drawImage(target, image, QRectF(source));
    }
}

void QtSurface::show(std::span<const Rect> rects) {
    if (holding_)
        widget_.stage(rects);
    else
        widget_.present(rects);
}

void QtSurface::draw(const Bitmap32& picture, const Rect& srcRect, const Rect& dstRect) {
    runOnGuiThread(&widget_, [&] {
        stretch_.draw(widget_.display(), dstRect, picture, srcRect);
        show(std::span<const Rect>(&dstRect, 1));
    });
}

void QtSurface::drawBatch(std::span<const RectCopy> copies) {
    // The worker waits until the screen shows the step (or has it ready when
    // held), so it never runs ahead.
    runOnGuiThread(&widget_, [&] {
        changed_.clear();
        for (const RectCopy& c : copies) {
            stretch_.draw(widget_.display(), c.dstRect, *c.source, c.srcRect);
            changed_.push_back(c.dstRect);
        }
        show(changed_);
    });
}

void QtSurface::showWhole(Bitmap32& picture) {
    runOnGuiThread(&widget_, [&] {
        Bitmap32& display = widget_.display();
        // With equal sizes the buffers trade places and no pixel is copied; otherwise the picture
        // is drawn one to one at the top left.
        if (picture.width() == display.width() && picture.height() == display.height())
            std::swap(display, picture);
        else
            stretch_.draw(display, picture.bounds(), picture, picture.bounds());
        const Rect whole = picture.bounds();
        show(std::span<const Rect>(&whole, 1));
    });
}

// Runs on the caller's thread without a trip to the GUI thread. The hold covers one step: the next
// needs holdStep() again.
void QtSurface::showStep() {
    holding_ = false;
    widget_.showStaged();
}

void QtSurface::grab(Bitmap32& into) {
    // Reads the display bitmap, not the window, so a step that is staged but not yet shown is
    // included.
    runOnGuiThread(&widget_, [&] {
        const Bitmap32& screen = widget_.display();
        // A smaller screen does not cover all of the target, so the rest is made black instead of
        // keeping old pixels.
        if (screen.width() < into.width() || screen.height() < into.height())
            into.fill(kOpaqueBlack);
        copyRect(into, into.bounds(), screen, into.bounds());
    });
}

void QtUiDispatcher::post(std::function<void()> task) {
    postToGuiThread(std::move(task));
}

void QtUiDispatcher::processEvents() {
    // Handles events for at most about 5 ms, then sleeps 1 ms so that a caller waiting in a loop
    // does not keep a processor busy.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::msleep(1);
}

}  // namespace glimmora
