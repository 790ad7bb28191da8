// The show's screen on a real X server (a private Xvfb): what it puts on its
// window through shared memory is read back from the server pixel for pixel.
// The program's one application runs on a server of its own.

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QThread>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "core/bitmap_pool.h"
#include "core/clock.h"
#include "core/random.h"
#include "core/rect.h"
#include "platform/qt_screen.h"
#include "platform/x_window.h"
#include "tests/support/xvfb_server.h"
#include "trans/transition_runner.h"

namespace glimmora::test {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;

// The pixel every display pixel holds in these tests: its own position.
Pixel coded(int x, int y, Pixel tag) {
    return 0xFF000000u | tag | Pixel(y) << 9 | Pixel(x);
}

// Starts the server and the application on it once; false when there is no
// server. The server ends with the program (the application, whose
// connection it would be, is never destroyed: nothing talks to it then).
bool ensureX11Application() {
    if (!XvfbServer::installed()) return false;
    static XvfbServer xvfb("640x480x24");
    if (xvfb.display().empty()) return false;
    if (!QCoreApplication::instance()) {
        setenv("DISPLAY", xvfb.display().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        static int argc = 1;
        static char name[] = "test";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
    return true;
}

class ScreenWidgetOnX11 : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!ensureX11Application()) GTEST_SKIP() << "no Xvfb";
        screen_ = std::make_unique<ScreenWidget>();
        screen_->setGeometry(0, 0, kWidth, kHeight);
        screen_->display().setSize(kWidth, kHeight);
        screen_->display().fill(kOpaqueBlack);
        screen_->presentDirectly();
        ASSERT_TRUE(screen_->presentsDirectly());
        screen_->show();
        ASSERT_TRUE(waitFor([&] { return readBack().size() == size_t(kWidth * kHeight); }));
        ASSERT_TRUE(waitFor([&] { return readBack()[0] == 0; }));  // the first paint, black
    }

    void TearDown() override { screen_.reset(); }

    // What the screen shows where the window is (at the top-left corner), as
    // xRGB with alpha 0.
    std::vector<Pixel> readBack() {
        QApplication::processEvents();
        xcb_connection_t* c = xConnection();
        xcb_get_image_reply_t* reply = xcb_get_image_reply(
            c,
            xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, xcb_window_t(xRootWindow()), 0, 0, kWidth,
                          kHeight, ~0u),
            nullptr);
        std::vector<Pixel> pixels;
        if (reply) {
            const auto* data = reinterpret_cast<const Pixel*>(xcb_get_image_data(reply));
            pixels.assign(data, data + xcb_get_image_data_length(reply) / 4);
            for (Pixel& p : pixels) p &= 0xFFFFFF;
        }
        std::free(reply);
        return pixels;
    }

    bool waitFor(const std::function<bool()>& done) {
        for (int i = 0; i < 200; ++i) {
            if (done()) return true;
            QThread::msleep(10);
        }
        return false;
    }

    void fillDisplay(Pixel tag) {
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) screen_->display().setPixel(x, y, coded(x, y, tag));
    }

    // Whether each window pixel shows the display pixel with the tag inside
    // the rectangles and with `outside` elsewhere.
    ::testing::AssertionResult shows(std::span<const Rect> rects, Pixel tag, Pixel outsideTag) {
        const std::vector<Pixel> pixels = readBack();
        if (pixels.size() != size_t(kWidth * kHeight))
            return ::testing::AssertionFailure() << "no window image";
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                bool inside = false;
                for (const Rect& r : rects) inside |= r.contains(x, y);
                const Pixel expected = coded(x, y, inside ? tag : outsideTag) & 0xFFFFFF;
                if (pixels[size_t(y) * kWidth + x] != expected)
                    return ::testing::AssertionFailure()
                           << "at " << x << "," << y << ": " << std::hex
                           << pixels[size_t(y) * kWidth + x] << " instead of " << expected;
            }
        return ::testing::AssertionSuccess();
    }

    std::unique_ptr<ScreenWidget> screen_;
};

constexpr Pixel kFirst = 0x100000;
constexpr Pixel kSecond = 0x200000;

TEST_F(ScreenWidgetOnX11, PresentsTheRectanglesOfTheDisplayAndNothingElse) {
    fillDisplay(kFirst);
    const Rect whole{0, 0, kWidth, kHeight};
    screen_->present(std::span<const Rect>(&whole, 1));
    ASSERT_TRUE(shows({&whole, 1}, kFirst, kFirst));

    fillDisplay(kSecond);
    // Overlapping, touching the edges, and one reaching past the window.
    const Rect rects[] = {{0, 0, 40, 30}, {30, 20, 90, 70}, {300, 150, 400, 260}, {5, 199, 6, 200}};
    screen_->present(rects);
    EXPECT_TRUE(shows(rects, kSecond, kFirst));
}

TEST_F(ScreenWidgetOnX11, AStagedStepReachesTheWindowOnlyWhenShown) {
    fillDisplay(kFirst);
    const Rect whole{0, 0, kWidth, kHeight};
    screen_->present(std::span<const Rect>(&whole, 1));
    fillDisplay(kSecond);
    const Rect rects[] = {{10, 10, 200, 100}, {250, 0, 320, 200}};
    screen_->stage(rects);
    EXPECT_TRUE(shows({&whole, 1}, kFirst, kFirst));
    screen_->showStaged();
    EXPECT_TRUE(shows(rects, kSecond, kFirst));
}

TEST_F(ScreenWidgetOnX11, AnUncoveredWindowGetsItsPixelsBack) {
    fillDisplay(kFirst);
    const Rect whole{0, 0, kWidth, kHeight};
    screen_->present(std::span<const Rect>(&whole, 1));
    // A white window of another client over part of it, then gone.
    xcb_connection_t* other = xcb_connect(nullptr, nullptr);
    ASSERT_FALSE(xcb_connection_has_error(other));
    xcb_screen_t* root = xcb_setup_roots_iterator(xcb_get_setup(other)).data;
    const xcb_window_t cover = xcb_generate_id(other);
    const uint32_t values[] = {root->white_pixel, 1};
    xcb_create_window(other, XCB_COPY_FROM_PARENT, cover, root->root, 50, 40, 100, 80, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, root->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    xcb_map_window(other, cover);
    xcb_flush(other);
    EXPECT_TRUE(waitFor([&] { return readBack()[size_t(60) * kWidth + 100] == 0xFFFFFF; }));
    xcb_destroy_window(other, cover);
    xcb_disconnect(other);
    EXPECT_TRUE(waitFor([&] { return shows({&whole, 1}, kFirst, kFirst); }));
}

TEST_F(ScreenWidgetOnX11, AScaledDisplayFillsTheWindow) {
    // The display keeps half the window's size; left half red, right half blue.
    screen_->setScaledToWidget(true);
    screen_->display().setSize(kWidth / 2, kHeight / 2);
    for (int y = 0; y < kHeight / 2; ++y)
        for (int x = 0; x < kWidth / 2; ++x)
            screen_->display().setPixel(x, y, x < kWidth / 4 ? 0xFFFF0000u : 0xFF0000FFu);
    const Rect whole{0, 0, kWidth / 2, kHeight / 2};
    screen_->present(std::span<const Rect>(&whole, 1));
    const std::vector<Pixel> pixels = readBack();
    ASSERT_EQ(pixels.size(), size_t(kWidth * kHeight));
    for (const int y : {0, kHeight / 2, kHeight - 1}) {
        EXPECT_EQ(pixels[size_t(y) * kWidth + 10], 0xFF0000u) << y;
        EXPECT_EQ(pixels[size_t(y) * kWidth + kWidth - 10], 0x0000FFu) << y;
    }
}

TEST_F(ScreenWidgetOnX11,
       TransitionsWhoseWorkerSendsHeldStepsWhileTheWindowRepaintsEndOnTheNewPicture) {
    // The worker makes each step's copies on the GUI thread and sends the held
    // step from its own thread, while the GUI thread keeps repainting the
    // window from the display: the two share the presenter and the display.
    fillDisplay(kFirst);
    const Rect whole{0, 0, kWidth, kHeight};
    screen_->present(std::span<const Rect>(&whole, 1));
    QtSurface surface(*screen_);
    ASSERT_TRUE(surface.holdsSteps());
    QTimer repaints;
    QObject::connect(&repaints, &QTimer::timeout, screen_.get(), [&] { screen_->repaint(); });
    repaints.start(0);

    SystemClock clock;
    Random random;
    BitmapPool pool;
    QtUiDispatcher ui;
    TransitionRunner runner(clock, random, pool, ui);
    Bitmap32 picture(kWidth, kHeight);
    Pixel tag = kFirst;
    // A slide (one copy a step), an ellipse (a batch of rows), the crossfade
    // (whole frames handed over) and a zoom.
    for (const int effect : {5, 71, 115, 103}) {
        SCOPED_TRACE(effect);
        tag = tag == kFirst ? kSecond : kFirst;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) picture.setPixel(x, y, coded(x, y, tag));
        runner.StartTransition(surface, picture, effect, 1, 12, true);
        EXPECT_TRUE(waitFor([&] { return shows({&whole, 1}, tag, tag); }));
    }
    repaints.stop();
}

}  // namespace
}  // namespace glimmora::test
