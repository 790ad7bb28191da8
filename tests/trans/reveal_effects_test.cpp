// Effects 96-114: random reveals, spiral sweeps and zooms, step by step.

#include <gtest/gtest.h>

#include <set>

#include "tests/trans/effect_pictures.h"
#include "tests/trans/recording_surface.h"
#include "trans/zoom_stretch.h"

namespace glimmora::test {
namespace {

// The pixels that became new in each step (as indices y·w + x), checking that no
// pixel ever goes back and that every new pixel is in place.
std::vector<std::vector<int>> revealedPerStep(const RecordedEffect& r, int w, int h) {
    std::vector<std::vector<int>> out;
    // The comparison starts from the old picture, so the first entry holds what step 1 itself
    // revealed.
    Bitmap32 before = codedPicture(kOldTag, w, h);
    for (const Bitmap32& s : r.steps) {
        std::vector<int> fresh;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const Pixel p = s.pixel(x, y), q = before.pixel(x, y);
                // These checks are EXPECTs because gtest's ASSERT macros return without a value
                // and cannot be used in a function that returns one.
                EXPECT_TRUE(p == codedPixel(kNewTag, x, y) || p == codedPixel(kOldTag, x, y));
                EXPECT_FALSE(q == codedPixel(kNewTag, x, y) && p != q) << "went back";
                // Rows are walked from the top and columns from the left, so each list is in
                // ascending order. The callers rely on this when they take front() as the topmost
                // pixel and back() as the lowest.
                if (p != q) fresh.push_back(y * w + x);
            }
        out.push_back(fresh);
        before = s;
    }
    return out;
}

TEST(RandomReveal, Member1With200StepsOn600RowsPaintsEachBandOfThreeRowsOnce) {
    const int w = 4, h = 600;
    // The tests that pass false look only at the steps; those that check final leave the argument
    // at its default.
    const RecordedEffect r = recordEffect(96, w, h, 200, false);
    ASSERT_EQ(r.steps.size(), 200u);
    std::set<int> bands;
    for (const std::vector<int>& fresh : revealedPerStep(r, w, h)) {
        // The list holds 12 different pixels, starting in row top and ending in row top + 2. Those
        // three rows have just 3·4 pixels, so the band must be complete.
        ASSERT_EQ(fresh.size(), size_t(3 * w));
        const int top = fresh.front() / w;
        EXPECT_EQ(top % 3, 0);
        EXPECT_EQ(fresh.back() / w, top + 2);
        // No band may come twice, so the 200 steps use up all 600 / 3 = 200 bands.
        EXPECT_TRUE(bands.insert(top / 3).second);
    }
    EXPECT_EQ(r.steps.back(), codedPicture(kNewTag, w, h));
}

TEST(RandomReveal, Member2WithMoreStepsThanColumnsRevealsOneColumnPerStep) {
    const int w = 23, h = 5;
    const RecordedEffect r = recordEffect(97, w, h, 50, false);
    // The 50 steps asked for are cut to the 23 columns. Five new pixels with the same x in a
    // picture 5 high are a whole column.
    ASSERT_EQ(r.steps.size(), size_t(w));
    for (const std::vector<int>& fresh : revealedPerStep(r, w, h)) {
        ASSERT_EQ(fresh.size(), size_t(h));
        for (int index : fresh) EXPECT_EQ(index % w, fresh.front() % w);
    }
    EXPECT_EQ(r.steps.back(), codedPicture(kNewTag, w, h));
}

// N = 200, H = 600: d = 150, 151² cells with the row and column beyond the
// edges, 148 per step, 155 steps; every visible cell appears whole in one step.
TEST(RandomReveal, Member3Takes155StepsOf148CellsIncludingThoseBeyondTheEdges) {
    const int w = 150, h = 600;  // cells of 1 × 4 pixels
    const RecordedEffect r = recordEffect(98, w, h, 200, false);
    // 154 steps of 148 take 22,792 of the 22,801 cells, so a 155th step is needed for the last 9.
    ASSERT_EQ(r.steps.size(), 155u);
    std::vector<int> stepOfCell(150 * 150, -1);
    int visibleCells = 0;
    const auto fresh = revealedPerStep(r, w, h);
    for (size_t s = 0; s < fresh.size(); ++s) {
        ASSERT_EQ(fresh[s].size() % 4, 0u);
        EXPECT_LE(fresh[s].size() / 4, 148u);
        for (int index : fresh[s]) {
            // A cell is one pixel wide and four high, so the pixel row is divided by 4 and the
            // column used as it is: index 1357 is row 9, column 7, which is cell 2·150 + 7 = 307.
            const int cell = (index / w / 4) * 150 + index % w;
            if (stepOfCell[cell] < 0) ++visibleCells;
            // A cell's later pixels must carry the step of its first one; a cell spread over two
            // steps fails here.
            EXPECT_TRUE(stepOfCell[cell] < 0 || stepOfCell[cell] == int(s));
            stepOfCell[cell] = int(s);
        }
    }
    EXPECT_EQ(visibleCells, 150 * 150);
    // 22,801 cells of which 22,500 are visible: 301 turns go to cells beyond the edges.
    size_t painted = 0;
    // Cells beyond the edges use up turns without changing a pixel, so they are missing from these
    // lists and the sum stays below 155·148 = 22,940.
    for (const auto& f : fresh) painted += f.size() / 4;
    EXPECT_EQ(painted, 22500u);
    EXPECT_LT(painted, 155u * 148u);
}

TEST(RandomReveal, Member5Takes121StepsAndCoversEveryPixel) {
    // The count does not depend on n as long as n³ is at least 121. With n = 5 the limit is 125,
    // just enough; 4 would stop the effect at 64.
    for (int n : {5, 40, 500}) {
        const RecordedEffect r = recordEffect(100, 53, 37, n, false);
        ASSERT_EQ(r.steps.size(), 121u) << n;
        EXPECT_EQ(r.steps.back(), codedPicture(kNewTag, 53, 37)) << n;
    }
}

// The loop also ends after N³ steps: with N = 3 member 5 stops after 27 of its
// 121 ellipses, and the final copy completes the picture.
TEST(RandomReveal, NoMoreThanNCubedSteps) {
    const RecordedEffect r = recordEffect(100, 53, 37, 3);
    EXPECT_EQ(r.steps.size(), 27u);
    EXPECT_EQ(r.final, codedPicture(kNewTag, 53, 37));
}

// Too few rows for the grid: d is kept at 1 and the effect still completes.
TEST(RandomReveal, PicturesTooLowForTheGridStillComplete) {
    for (int effect : {98, 99}) {
        const RecordedEffect r = recordEffect(effect, 30, 3, 40, false);
        EXPECT_GE(r.steps.size(), 1u);
        EXPECT_LE(r.steps.size(), 4u);  // (1 + 1)² cells, one per step
        // Without the final copy only the corner pixel is checked; the whole picture is compared
        // in a second run, which ends with that copy.
        EXPECT_EQ(r.steps.back().pixel(0, 0), codedPixel(kNewTag, 0, 0)) << effect;
        EXPECT_EQ(recordEffect(effect, 30, 3, 40).final, codedPicture(kNewTag, 30, 3));
    }
}

TEST(RandomReveal, TheOrderFollowsTheTransitionsSeed) {
    const Bitmap32 picture = codedPicture(kNewTag, 40, 40);
    // Each call builds its own screen, clock, pool and state, so the seed is the one thing that
    // differs between runs.
    auto firstStep = [&](uint64_t seed) {
        Bitmap32 screen = codedPicture(kOldTag, 40, 40);
        VirtualClock clock;
        BitmapPool pool;
        TransitionState state;
        Bitmap32 first;
        playEffect(screen, picture, {96, 40, 9, seed}, clock, pool, state, [&](const Bitmap32& s) {
            // The bitmap is empty until the first step is stored, which keeps later steps from
            // replacing it.
            if (first.isEmpty()) first = s;
        });
        return first;
    };
    EXPECT_EQ(firstStep(5), firstStep(5));
    // Different seeds may well start with the same band. This pair does not, but a change to the
    // random sequence or to how it is used may call for another pair.
    EXPECT_NE(firstStep(5), firstStep(6));
}

// --- Sweeps -----------------------------------------------------------------

TEST(Sweep, InsideOutOn800By600StartsInTheMiddleAndTurnsAt400) {
    Bitmap32 screen(800, 600);
    screen.fill(0xFF000000);
    Bitmap32 picture(800, 600);
    picture.fill(0xFFFFFFFF);
    const RecordedDraws r = recordDraws(screen, picture, 101, 200);
    ASSERT_GE(r.draws.size(), 12u);
    // Block 100 × 75, speed 12: x = 300, 312, ..., 396, then 408 turns at 400.
    for (int k = 0; k < 9; ++k) EXPECT_EQ(r.draws[k].dst, rectOfSize(300 + 12 * k, 225, 100, 75));
    EXPECT_EQ(r.draws[9].dst, rectOfSize(400, 225, 100, 75));
    // The turn costs a step of its own at x = 400; only the next block moves down, by the full
    // speed of 12.
    EXPECT_EQ(r.draws[10].dst, rectOfSize(400, 237, 100, 75));
    EXPECT_LE(r.steps, 4 * 200 + 1);
    for (const auto& d : r.draws) {
        // Equal source and target rectangles mean that the blocks are copied in place, without
        // shift or stretch.
        EXPECT_EQ(d.src, d.dst);
        EXPECT_TRUE(d.dst.left >= 0 && d.dst.top >= 0 && d.dst.right <= 800 && d.dst.bottom <= 600);
    }
}

TEST(Sweep, NeverMoreThan4NPlusOneStepsAndBlocksAreClippedToThePicture) {
    for (int effect : {101, 102})
        for (const auto& [w, h, n] : {std::tuple{80, 60, 20}, std::tuple{97, 31, 8},
                                      std::tuple{40, 300, 4}, std::tuple{300, 40, 400}}) {
            Bitmap32 screen = codedPicture(kOldTag, w, h);
            // The new picture is a temporary that is gone after this statement, so the records'
            // picture pointers must not be followed below; the checks read only the rectangles.
            const RecordedDraws r = recordDraws(screen, codedPicture(kNewTag, w, h), effect, n);
            EXPECT_LE(r.steps, 4 * n + 1) << effect << " " << w << "x" << h;
            // Each step makes exactly one copy, and recordDraws leaves out the final one, so the
            // two counts agree.
            EXPECT_EQ(int(r.draws.size()), r.steps);
            for (const auto& d : r.draws)
                EXPECT_TRUE(d.dst.left >= 0 && d.dst.top >= 0 && d.dst.right <= w &&
                            d.dst.bottom <= h)
                    << effect;
        }
}

TEST(Sweep, OutsideInStartsAtTheTopLeftCornerAndSpiralsClockwise) {
    Bitmap32 screen = codedPicture(kOldTag, 80, 64);
    const RecordedDraws r = recordDraws(screen, codedPicture(kNewTag, 80, 64), 102, 32);
    // Block 10 × 8, speed Ceil(64 / 8) = 8; first leg along the top to x = 71.
    ASSERT_GE(r.draws.size(), 12u);
    EXPECT_EQ(r.draws[0].dst, rectOfSize(0, 0, 10, 8));
    EXPECT_EQ(r.draws[1].dst, rectOfSize(8, 0, 10, 8));
    // Draws 0 to 8 stand at x = 0, 8, ..., 64, which makes the turn number 9. A block of 10 at 71
    // would end at 81, hence the cut to 80.
    EXPECT_EQ(r.draws[9].dst, Rect(71, 0, 80, 8));  // 72 turns at 71, clipped at the edge
    EXPECT_EQ(r.draws[10].dst, Rect(71, 8, 80, 16));
}

// --- Zooms ------------------------------------------------------------------

TEST(Zoom, Member1With4StepsOn400By300GrowsThroughFourRectangles) {
    Bitmap32 screen = codedPicture(kOldTag, 400, 300);
    const RecordedDraws r = recordDraws(screen, codedPicture(kNewTag, 400, 300), 103, 4);
    ASSERT_EQ(r.draws.size(), 4u);
    // The rectangle grows by 50 and 37.5 on each side of the middle (200, 150), and halves round
    // to even: 112.5 becomes 112 and 187.5 becomes 188, while in step 3 37.5 becomes 38 and 262.5
    // becomes 262. The heights are therefore 76, 150, 224 and 300.
    const Rect expected[] = {
        {150, 112, 250, 188}, {100, 75, 300, 225}, {50, 38, 350, 262}, {0, 0, 400, 300}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(r.draws[k].dst, expected[k]);
        EXPECT_EQ(r.draws[k].src, (Rect{0, 0, 400, 300}));  // the whole new picture, stretched
    }
    // There is no final copy here, so the last step's full-size rectangle must have put every
    // pixel in place.
    EXPECT_EQ(screen, codedPicture(kNewTag, 400, 300));
}

TEST(Zoom, FirstStepScalesTheWholePictureIntoTheRectangle) {
    Bitmap32 screen = codedPicture(kOldTag, 400, 300);
    const RecordedEffect r = recordEffect(103, 400, 300, 4, false);
    const Bitmap32& first = r.steps[0];
    // (150, 112, 250, 188): a quarter-size copy, nearest pixels.
    EXPECT_EQ(first.pixel(150, 112), codedPixel(kNewTag, 0, 0));
    // The last pixel is 99 across and 75 down in a target of 100 x 76: 99·400/100 = 396 and
    // 75·300/76 = 296.05, cut to 296.
    EXPECT_EQ(first.pixel(249, 187), codedPixel(kNewTag, 396, 296));
    // The next two pixels lie just outside the left and right edges: column 149 is before the
    // rectangle, and 250 is its excluded right bound.
    EXPECT_EQ(first.pixel(149, 112), codedPixel(kOldTag, 149, 112));
    EXPECT_EQ(first.pixel(250, 187), codedPixel(kOldTag, 250, 187));
}

struct ZoomCase {
    int member;
    // One rectangle for each piece the member draws in a step, in drawing order, as they stand
    // after the first of the four steps.
    std::vector<Rect> firstRects;  // W = 40, H = 32, N = 4
};

class ZoomMembers : public ::testing::TestWithParam<ZoomCase> {};

TEST_P(ZoomMembers, StartWhereTheTableSaysAndEndWithTheWholePictureInPlace) {
    const ZoomCase& c = GetParam();
    Bitmap32 screen = codedPicture(kOldTag, 40, 32);
    const RecordedDraws r = recordDraws(screen, codedPicture(kNewTag, 40, 32), 102 + c.member, 4);
    EXPECT_EQ(r.steps, 4);
    // Every step draws all its pieces before the next step starts, so the first step's rectangles
    // are the first entries of the list.
    ASSERT_EQ(r.draws.size(), 4 * c.firstRects.size());
    for (size_t k = 0; k < c.firstRects.size(); ++k) EXPECT_EQ(r.draws[k].dst, c.firstRects[k]);
    EXPECT_EQ(compareScreens(screen, codedPicture(kNewTag, 40, 32)), "");
}

INSTANTIATE_TEST_SUITE_P(
    AllMembers, ZoomMembers,
    ::testing::Values(
        ZoomCase{1, {{15, 12, 25, 20}}}, ZoomCase{2, {{0, 0, 10, 8}}},
        ZoomCase{3, {{30, 0, 40, 8}}}, ZoomCase{4, {{0, 24, 10, 32}}},
        ZoomCase{5, {{30, 24, 40, 32}}}, ZoomCase{6, {{0, 0, 10, 32}}},
        ZoomCase{7, {{0, 0, 40, 8}}}, ZoomCase{8, {{30, 0, 40, 32}}},
        ZoomCase{9, {{0, 24, 40, 32}}}, ZoomCase{10, {{0, 0, 5, 32}, {35, 0, 40, 32}}},
        ZoomCase{11, {{0, 0, 40, 4}, {0, 28, 40, 32}}},
        ZoomCase{12, {{8, 6, 12, 10}, {28, 6, 32, 10}, {8, 22, 12, 26}, {28, 22, 32, 26}}}));

TEST(Zoom, Member10HalvesEachShowTheirOwnHalfSqueezed) {
    const RecordedEffect r = recordEffect(112, 40, 8, 4, false);
    const Bitmap32& first = r.steps[0];  // (0, 0, 5, 8) and (35, 0, 40, 8)
    EXPECT_EQ(first.pixel(0, 0), codedPixel(kNewTag, 0, 0));
    // Each half squeezes 20 columns into 5, so target column 4 shows source column 4·20/5 = 16,
    // and column 35, the first of the right piece, shows column 20.
    EXPECT_EQ(first.pixel(4, 0), codedPixel(kNewTag, 16, 0));
    EXPECT_EQ(first.pixel(35, 0), codedPixel(kNewTag, 20, 0));
    EXPECT_EQ(first.pixel(20, 0), codedPixel(kOldTag, 20, 0));
}

// The zooms' stretch gives copyRect's pixels, also where the target is cut off.
TEST(Zoom, StretchMatchesThePlainRectangleCopy) {
    const Bitmap32 src = codedPicture(kNewTag, 61, 47);
    // The fixed seed makes the rectangles the same in each run, so the k printed on failure leads
    // back to the same case.
    Random random(3);
    // One stretch object serves all rounds, so anything it kept from an earlier size would show up
    // as a difference.
    NearestStretch stretch;
    for (int k = 0; k < 300; ++k) {
        const int l = random.next(61), t = random.next(47);
        // The added 1 keeps the rectangle from being empty, and the limits 61 - l and 47 - t keep
        // it within the source.
        const Rect srcRect{l, t, l + 1 + random.next(61 - l), t + 1 + random.next(47 - t)};
        // The target may start up to 10 pixels before the picture or past its far edges (69
        // against a width of 64), so it can be cut on any side or miss the picture altogether.
        const int dl = random.next(80) - 10, dt = random.next(60) - 10;
        const Rect dstRect{dl, dt, dl + 1 + random.next(70), dt + 1 + random.next(60)};
        Bitmap32 expected = codedPicture(kOldTag, 64, 50), actual = expected;
        copyRect(expected, dstRect, src, srcRect);
        stretch.draw(actual, dstRect, src, srcRect);
        ASSERT_EQ(compareScreens(actual, expected), "") << k;
    }
}

}  // namespace
}  // namespace glimmora::test
