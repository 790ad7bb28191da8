/*
 * Checks how the background of a show is made: a picture tiled, centred or fitted onto a canvas,
 * and a Backdrop that paints a gradient or takes over the desktop's picture. The picture tests
 * draw onto a canvas of known colour and read pixels on both sides of the expected edges. The
 * Backdrop tests call setUp first, then renew where it matters, with the same Random, and compare
 * the bitmap with a gradient painted separately through PaintGradient. Fixed seeds make the random
 * colours and styles repeat from run to run.
 */
#include "compose/backdrop.h"

#include <gtest/gtest.h>

#include <array>

#include "compose/backdrop_picture.h"

namespace glimmora::test {
namespace {

// Opaque pixels that name their own position: x in the low 12 bits, y above.
Bitmap32 coordinatePicture(int w, int h) {
    Bitmap32 b(w, h);
    // Both sides must stay at or below 4096: a larger x would run into the bits of y, and a larger
    // y into the alpha byte.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.setPixel(x, y, 0xFF000000u | Pixel(y) << 12 | Pixel(x));
    return b;
}

Bitmap32 flat(int w, int h, Pixel p) {
    Bitmap32 b(w, h);
    b.fill(p);
    return b;
}

TEST(BackdropPicture, TilesFromTheTopLeftAndCutsAtTheEdges) {
    Bitmap32 canvas = flat(1024, 768, 0xFF000000);
    DrawBackdropPicture(canvas, 1024, 768, 0, coordinatePicture(300, 200));
    // Tiles at x = 0, 300, 600, 900 and y = 0, 200, 400, 600.
    for (int y = 0; y < 768; y += 7)
        for (int x = 0; x < 1024; x += 5)
            ASSERT_EQ(canvas.pixel(x, y), 0xFF000000u | Pixel(y % 200) << 12 | Pixel(x % 300))
                << x << "," << y;
    // The last corner lies in a cut tile: 767 - 600 = 167 and 1023 - 900 = 123. The loops step by
    // 7 and 5 and miss it.
    EXPECT_EQ(canvas.pixel(1023, 767), 0xFF000000u | Pixel(167) << 12 | Pixel(123));
}

TEST(BackdropPicture, CentresAPictureThatFitsAndKeepsTheRest) {
    Bitmap32 canvas = flat(1024, 768, 0xFF102030);
    DrawBackdropPicture(canvas, 1024, 768, 2, coordinatePicture(100, 50));
    // (1024 - 100) div 2 = 462, (768 - 50) div 2 = 359.
    EXPECT_EQ(canvas.pixel(462, 359), 0xFF000000u);
    // The picture's last pixel: 462 + 99 = 561 and 359 + 49 = 408. The three checks after it read
    // one pixel left, right and below, where the canvas colour must survive.
    EXPECT_EQ(canvas.pixel(561, 408), 0xFF000000u | Pixel(49) << 12 | Pixel(99));
    EXPECT_EQ(canvas.pixel(461, 359), 0xFF102030u);
    EXPECT_EQ(canvas.pixel(562, 408), 0xFF102030u);
    EXPECT_EQ(canvas.pixel(462, 409), 0xFF102030u);
}

TEST(BackdropPicture, FitsAPictureThatIsTooBigForTheCentre) {
    // 1200 x 500 on 1024 x 768: h = Round(1024 * 500 / 1200) = 427, R = (0, 170, 1024, 597).
    for (const int placement : {1, 2, 7}) {
        Bitmap32 canvas = flat(1024, 768, 0xFF102030);
        // The source pixels have alpha 0, yet they must arrive opaque: fitting replaces the
        // canvas, while drawing at natural size blends. The top is (768 - 427) div 2 = 170, so
        // rows 170 to 596 are covered.
        DrawBackdropPicture(canvas, 1024, 768, placement, flat(1200, 500, 0x00C08040));
        EXPECT_EQ(canvas.pixel(0, 169), 0xFF102030u) << placement;
        EXPECT_EQ(canvas.pixel(0, 170), 0xFFC08040u) << placement;  // made opaque
        EXPECT_EQ(canvas.pixel(1023, 596), 0xFFC08040u) << placement;
        EXPECT_EQ(canvas.pixel(1023, 597), 0xFF102030u) << placement;
    }
}

TEST(BackdropPicture, NaturalSizeDrawingBlendsByThePicturesAlpha) {
    Bitmap32 canvas = flat(4, 2, 0xFF000000);
    Bitmap32 picture(2, 1);
    picture.setPixel(0, 0, 0x00FFFFFF);  // transparent: the backdrop shows
    picture.setPixel(1, 0, 0xFFFFFFFF);
    // Placement 0 tiles the 2 x 1 picture over the 4 x 2 canvas, so columns 0 and 2 keep the black
    // and columns 1 and 3 turn white. Pixel (3, 1) therefore belongs to the second tile across and
    // the second down.
    DrawBackdropPicture(canvas, 4, 2, 0, picture);
    EXPECT_EQ(canvas.pixel(0, 0), 0xFF000000u);
    EXPECT_EQ(canvas.pixel(1, 0), 0xFFFFFFFFu);
    EXPECT_EQ(canvas.pixel(3, 1), 0xFFFFFFFFu);
    // An empty picture draws nothing.
    DrawBackdropPicture(canvas, 4, 2, 0, Bitmap32());
    EXPECT_EQ(canvas.pixel(0, 1), 0xFF000000u);
}

// Stands in for the desktop: it either fills the canvas with one colour or reports failure and
// leaves the canvas as it was. Failed attempts count as calls too.
class FixedDesktop final : public DesktopCapture {
  public:
    explicit FixedDesktop(bool works) : works_(works) {}
    bool capture(Bitmap32& canvas) override {
        ++calls;
        if (!works_) return false;
        canvas.fill(0xFF445566);
        return true;
    }
    int calls = 0;

  private:
    bool works_;
};

BackdropOptions gradientOptions() {
    BackdropOptions options;
    // Package colours keep red in the lowest byte and blue in the third, the reverse of the red
    // and blue order in Pixel.
    options.colour1 = 0x00FF0000;  // blue
    options.colour2 = 0x000000FF;  // red
    options.gradientStyle = 2;
    return options;
}

TEST(Backdrop, SetUpPaintsTheGradientWithThePackageColours) {
    Backdrop backdrop(gradientOptions());
    Random random(1);
    backdrop.setUp(64, 16, random, nullptr, std::nullopt);
    Bitmap32 expected = flat(64, 16, 0);
    PaintGradient(expected, 2, 0x00FF0000, 0x000000FF, expected.bounds());
    EXPECT_EQ(backdrop.bitmap(), expected);
    // The window colour is the first gradient colour, still in package byte order and not
    // converted to a Pixel.
    EXPECT_EQ(backdrop.windowColour(), 0x00FF0000u);
}

TEST(Backdrop, DesktopBackdropIsTheDesktopAndIsNeverRenewed) {
    BackdropOptions options = gradientOptions();
    options.desktopBackdrop = true;
    // Renewal and random colours are both switched on, so a refusal to renew can only come from
    // the desktop backdrop.
    options.renewPerPicture = true;
    options.randomColors = true;
    FixedDesktop desktop(true);
    Backdrop backdrop(options);
    Random random(3);
    backdrop.setUp(32, 8, random, &desktop, std::nullopt);
    EXPECT_EQ(backdrop.bitmap(), flat(32, 8, 0xFF445566));
    const PackageColour colour1 = backdrop.colour1();
    EXPECT_FALSE(backdrop.renew(random));
    EXPECT_EQ(backdrop.bitmap(), flat(32, 8, 0xFF445566));
    EXPECT_EQ(backdrop.colour1(), colour1);
    // One capture in total: renew must not ask for the desktop again, since by then the show
    // itself may cover it.
    EXPECT_EQ(desktop.calls, 1);
}

TEST(Backdrop, WithoutADesktopPictureTheGradientStandsIn) {
    BackdropOptions options = gradientOptions();
    options.desktopBackdrop = true;
    FixedDesktop desktop(false);
    Backdrop backdrop(options);
    Random random(3);
    // The desktop is offered but its capture fails, so the result must equal the one from a setUp
    // without any desktop.
    backdrop.setUp(32, 8, random, &desktop, std::nullopt);
    Bitmap32 expected = flat(32, 8, 0);
    PaintGradient(expected, 2, 0x00FF0000, 0x000000FF, expected.bounds());
    EXPECT_EQ(backdrop.bitmap(), expected);
}

TEST(Backdrop, RandomColoursAreThreeBytesRedFirstAndRenewalKeepsTheWindowColour) {
    BackdropOptions options = gradientOptions();
    options.randomColors = true;
    options.renewPerPicture = true;
    Backdrop backdrop(options);
    // Two generators with the same seed: the mirror predicts what the backdrop draws. This works
    // only while both take the same number of values in the same order, so an extra draw inside
    // setUp or renew would make the later comparisons fail.
    Random random(42), mirror(42);
    auto nextColour = [&] {
        // Separate declarators are evaluated from left to right, which fixes the order red, green,
        // blue. Three calls inside one | expression would have no guaranteed order.
        const uint32_t r = uint32_t(mirror.next(256)), g = uint32_t(mirror.next(256)),
                       b = uint32_t(mirror.next(256));
        return r | g << 8 | b << 16;
    };
    backdrop.setUp(16, 4, random, nullptr, std::nullopt);
    const PackageColour first = nextColour(), second = nextColour();
    EXPECT_EQ(backdrop.colour1(), first);
    EXPECT_EQ(backdrop.colour2(), second);
    EXPECT_EQ(backdrop.windowColour(), first);
    EXPECT_TRUE(backdrop.renew(random));
    // The mirror advances with each call, so colour1 has to be compared before colour2.
    EXPECT_EQ(backdrop.colour1(), nextColour());
    EXPECT_EQ(backdrop.colour2(), nextColour());
    // The window colour stays that of setUp even though colour1 has been drawn anew.
    EXPECT_EQ(backdrop.windowColour(), first);
    Bitmap32 expected = flat(16, 4, 0);
    PaintGradient(expected, 2, backdrop.colour1(), backdrop.colour2(), expected.bounds());
    EXPECT_EQ(backdrop.bitmap(), expected);
}

TEST(Backdrop, RandomStyleIsUniformOverOneToEight) {
    BackdropOptions options = gradientOptions();
    options.randomStyle = true;
    options.renewPerPicture = true;
    Backdrop backdrop(options);
    Random random(9);
    backdrop.setUp(8, 8, random, nullptr, std::nullopt);
    // Indexed directly by style, so slot 0 stays unused; the two range checks in the loop return
    // from the test before a bad style could index outside the array.
    std::array<int, 10> counts{};
    for (int i = 0; i < 8000; ++i) {
        backdrop.renew(random);
        const int style = backdrop.gradientStyle();
        ASSERT_GE(style, 1);
        ASSERT_LE(style, 8);
        ++counts[size_t(style)];
    }
    for (int style = 1; style <= 8; ++style) {
        // 8000 renewals over 8 styles give 1000 each on average, with a standard deviation of
        // about 30. The margin of 150 is five times that, wide for chance but narrow enough to
        // expose a style that is favoured or left out.
        EXPECT_GT(counts[size_t(style)], 850) << style;
        EXPECT_LT(counts[size_t(style)], 1150) << style;
    }
}

TEST(Backdrop, RenewalRepaintsAndDrawsTheKeptPictureAgain) {
    BackdropOptions options = gradientOptions();
    options.renewPerPicture = true;
    options.randomColors = true;
    options.placement = 5;  // centre
    Backdrop backdrop(options);
    Random random(5);
    // The picture is handed over only here, and renew gets just the generator, so the backdrop has
    // to keep the picture itself. Centred, it covers x from (40 - 10) div 2 = 15 to 24 and y from
    // (30 - 10) div 2 = 10 to 19.
    backdrop.setUp(40, 30, random, nullptr, flat(10, 10, 0xFF00FF00));
    EXPECT_EQ(backdrop.bitmap().pixel(15, 10), 0xFF00FF00u);
    ASSERT_TRUE(backdrop.renew(random));
    EXPECT_EQ(backdrop.bitmap().pixel(15, 10), 0xFF00FF00u);
    EXPECT_EQ(backdrop.bitmap().pixel(24, 19), 0xFF00FF00u);
    Bitmap32 gradient = flat(40, 30, 0);
    // Painted after renew, with the colours it has just drawn; those of setUp would give another
    // gradient. Pixel (25, 20) is the first one diagonally beyond the picture's corner.
    PaintGradient(gradient, 2, backdrop.colour1(), backdrop.colour2(), gradient.bounds());
    EXPECT_EQ(backdrop.bitmap().pixel(0, 0), gradient.pixel(0, 0));
    EXPECT_EQ(backdrop.bitmap().pixel(25, 20), gradient.pixel(25, 20));
    // Without renewal nothing changes.
    Backdrop still(gradientOptions());
    still.setUp(4, 4, random, nullptr, std::nullopt);
    EXPECT_FALSE(still.renew(random));
}

}  // namespace
}  // namespace glimmora::test
