/*
 * Checks text drawing with Qt on the offscreen platform: font sizes and styles, replacement of
 * missing families, measuring, plain and smooth drawing, and a complete caption compared pixel by
 * pixel. Bitmaps start in one flat colour, so whatever differs afterwards was drawn. The caption
 * test works out each expected pixel from a separate drawing of the same text. The last test
 * checks that capturing the desktop fails offscreen and leaves the canvas alone.
 */
#include "platform/qt_text_renderer.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QFontDatabase>
#include <QGuiApplication>
#include <set>

#include "compose/caption.h"
#include "compose/smooth_line.h"
#include "platform/qt_desktop_capture.h"

namespace glimmora::test {
namespace {

class QtText : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // A process can have only one application object, and another suite may have made it
        // already.
        if (QGuiApplication::instance() != nullptr) return;
        // The last argument 0 keeps a platform that is already set in the environment.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        // Qt refers to argc and argv for as long as the application lives, so they are static; the
        // application itself is never deleted.
        static int argc = 1;
        static char name[] = "test";
        static char* argv[] = {name, nullptr};
        static QGuiApplication* app = new QGuiApplication(argc, argv);
        (void)app;
    }
};

Bitmap32 flat(int w, int h, Pixel p) {
    Bitmap32 b(w, h);
    b.fill(p);
    return b;
}

TEST_F(QtText, PointsBecomePixelsAtTheScreenResolution) {
    QtTextRenderer renderer;
    EXPECT_EQ(renderer.dotsPerInch(), 96);  // offscreen
    // A point is 1/72 inch: 12 * 96 / 72 = 16 pixels. The next two results show rounding to the
    // nearest pixel, down from 13.33 and up from 16.67.
    EXPECT_EQ(renderer.qtFont({"", 12, 0}).pixelSize(), 16);
    EXPECT_EQ(renderer.qtFont({"", 10, 0}).pixelSize(), 13);             // 13.33
    EXPECT_EQ(QtTextRenderer(120).qtFont({"", 10, 0}).pixelSize(), 17);  // 16.67
    // The second argument multiplies the size: 2 * 16 = 32.
    EXPECT_EQ(renderer.qtFont({"", 12, 0}, 2).pixelSize(), 32);
    const QFont styled = renderer.qtFont({"", 12, kBold | kItalic});
    EXPECT_TRUE(styled.bold());
    EXPECT_TRUE(styled.italic());
    EXPECT_FALSE(styled.underline());
    EXPECT_TRUE(renderer.qtFont({"", 12, kUnderline | kStrikeOut}).strikeOut());
    // Absurd sizes are held to something drawable.
    EXPECT_EQ(renderer.qtFont({"", 1 << 30, 0}).pixelSize(), 1000);
    // The lower limit is 1 because QFont takes only pixel sizes above 0.
    EXPECT_EQ(renderer.qtFont({"", -5, 0}).pixelSize(), 1);
}

TEST_F(QtText, MissingFamiliesGetAnInstalledStandIn) {
    const QStringList families = QFontDatabase::families();
    const QString standIn = QtTextRenderer::familyFor("No Such Font 123");
    EXPECT_TRUE(families.contains(standIn)) << standIn.toStdString();
    // Guards the call of first() below, which needs a list that is not empty.
    ASSERT_FALSE(families.isEmpty());
    EXPECT_EQ(QtTextRenderer::familyFor(families.first()), families.first());
}

TEST_F(QtText, BlockIsTheWidestLineByAllLineHeights) {
    QtTextRenderer renderer;
    const CaptionFont font{"", 14, 0};
    const TextSize a = renderer.measure(font, "A");
    const TextSize wide = renderer.measure(font, "Wide line here");
    // Mixes both kinds of line end: "\r\n" has to count as one break and add nothing to the width,
    // or the height of three lines would not come out.
    const TextSize block = renderer.measure(font, "A\r\nWide line here\nB");
    EXPECT_GT(a.height, 0);
    EXPECT_EQ(block.height, 3 * a.height);
    EXPECT_EQ(block.width, wide.width);
    EXPECT_GT(renderer.measure({"", 28, 0}, "A").height, a.height);
}

TEST_F(QtText, PlainTextIsOneBitAndSmoothTextIsBlended) {
    QtTextRenderer renderer;
    const CaptionFont font{"", 20, kBold};
    Bitmap32 plain = flat(200, 60, 0xFF000000), smooth = flat(200, 60, 0xFF000000);
    renderer.drawText(plain, font, "Glimmora", {10, 10, 190, 50}, 0xFFFFFFFF);
    drawSmoothLine(smooth, renderer, font, "Glimmora", 10, 10, 0xFFFFFFFF);
    std::set<Pixel> plainValues, smoothValues;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x) {
            plainValues.insert(plain.pixel(x, y));
            smoothValues.insert(smooth.pixel(x, y));
            EXPECT_EQ(alphaOf(smooth.pixel(x, y)), 255u);
        }
    // Exactly background and text colour, so plain text has no blended edges.
    EXPECT_EQ(plainValues, (std::set<Pixel>{0xFF000000, 0xFFFFFFFF}));
    EXPECT_TRUE(smoothValues.count(0xFFFFFFFF));
    EXPECT_GE(smoothValues.size(), 3u);  // edges in between
    // Equal red and blue mean grey blending; smoothing by subpixels would leave coloured fringes.
    for (const Pixel p : smoothValues) EXPECT_EQ(redOf(p), blueOf(p));
    // Nothing is drawn above or left of the text's top-left.
    for (int x = 0; x < 200; ++x) EXPECT_EQ(smooth.pixel(x, 9), 0xFF000000u);
    for (int y = 0; y < 60; ++y) EXPECT_EQ(smooth.pixel(9, y), 0xFF000000u);
    // Lines off the bitmap are cut, not a crash.
    drawSmoothLine(smooth, renderer, font, "Glimmora", 180, 50, 0xFFFFFFFF);
    // Starts far above and to the left of the bitmap, while the line before runs over its right
    // and bottom edges.
    drawSmoothLine(smooth, renderer, font, "Glimmora", -500, -500, 0xFFFFFFFF);
}

TEST_F(QtText, CaptionWithBoxAndShadowOnPixels) {
    QtTextRenderer renderer;
    Caption caption;
    caption.text = "Lake\r\nMorning";
    // Caption colours have blue in the high byte and red in the low one, the reverse of Pixel: the
    // box colour 0x804000 is blue 0x80, green 0x40, red 0, which gives the pixel 0xFF004080.
    caption.textColour = 0x00FFFF;  // yellow
    caption.boxColour = 0x804000;   // dark blue-green
    caption.position = 3;
    caption.marginX = 20;
    caption.marginY = 15;
    caption.transparent = false;
    caption.smooth = false;
    const Pixel box = 0xFF004080, yellow = 0xFFFFFF00;
    Bitmap32 textOnly = flat(320, 200, box);
    // The empty rectangle gives only the origin and does not clip. Drawing on the box colour
    // without smoothing leaves exact yellow wherever a letter is, which textAt relies on.
    renderer.drawText(textOnly, {"Verdana", 12, 0}, caption.text, {0, 0, 0, 0},
                      yellow);  // placed at (0, 0) for reference

    caption.shadow = true;
    Bitmap32 screen = flat(320, 200, 0xFF000000);
    DrawCaptionText(screen, renderer, caption);
    const TextSize block = renderer.measure({"Verdana", 12, 0}, caption.text);
    // Where position 3 puts the text: at the bottom left, 20 pixels from the left edge and ending
    // 15 above the lower one, at 185.
    const Rect g{20, 200 - 15 - block.height, 20 + block.width, 200 - 15};
    auto textAt = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < 320 && y < 200 && textOnly.pixel(x, y) == yellow;
    };
    int letters = 0, shadows = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            const Pixel p = screen.pixel(x, y);
            // The box reaches 5 pixels past the text on each side.
            const bool inBox =
                x >= g.left - 5 && x < g.right + 5 && y >= g.top - 5 && y < g.bottom + 5;
            Pixel expected = inBox ? box : 0xFF000000u;
            // The order matters: the shadow lies one pixel to the right and below, and the letters
            // are painted over it, so the test for yellow comes last.
            if (textAt(x - g.left - 1, y - g.top - 1)) expected = kOpaqueBlack;
            if (textAt(x - g.left, y - g.top)) expected = yellow;
            ASSERT_EQ(p, expected) << x << "," << y;
            letters += p == yellow;
            // Black is also the colour around the box, so only black pixels inside it count as
            // shadow.
            shadows += p == kOpaqueBlack && inBox;
        }
    // Without these counts the comparison would also pass if no text were drawn in either bitmap.
    EXPECT_GT(letters, 50);
    EXPECT_GT(shadows, 20);
}

TEST_F(QtText, NoDesktopPictureOffscreen) {
    QtDesktopCapture capture;
    Bitmap32 canvas = flat(8, 8, 0xFF123456);
    EXPECT_FALSE(capture.capture(canvas));
    // A failed capture must leave the canvas as it was.
    EXPECT_EQ(canvas, flat(8, 8, 0xFF123456));
}

}  // namespace
}  // namespace glimmora::test
