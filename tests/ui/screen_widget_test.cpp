// The screen widget scaled to its window: the display bitmap keeps the size the
// show began with and fills the widget after a resize.

#include <gtest/gtest.h>

#include <QImage>

#include "core/pixel.h"
#include "platform/qt_screen.h"
#include "tests/support/qt_application.h"

namespace glimmora::test {
namespace {

// A 2x1 display: red on the left, blue on the right.
void paintTwoHalves(ScreenWidget& screen) {
    screen.display().setSize(2, 1);
    screen.display().setPixel(0, 0, 0xFFFF0000);
    screen.display().setPixel(1, 0, 0xFF0000FF);
}

TEST(ScreenWidget, ScaledDisplayFillsTheResizedWidget) {
    ensureQtApplication();
    ScreenWidget screen;
    screen.setScaledToWidget(true);
    screen.resize(2, 1);
    paintTwoHalves(screen);
    screen.resize(40, 20);
    EXPECT_EQ(screen.display().width(), 2);
    const QImage shown = screen.grab().toImage();
    ASSERT_EQ(shown.size(), QSize(40, 20));
    EXPECT_EQ(shown.pixel(1, 10) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(shown.pixel(38, 10) & 0xFFFFFF, 0x0000FFu);
}

}  // namespace
}  // namespace glimmora::test
