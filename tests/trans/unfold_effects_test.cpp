// Effects 23-64 checked pixel for pixel against their member rows, replayed by the
// reference of moving_reference.h, and the edge cases of the unfold family.
//
// The member rows below are typed again from the design's tables, not copied
// from the production rows: they are the independent reference those rows are
// checked against, and are kept beside the per-step checksums for what those
// cannot do. A checksum was recorded from the code and only says that a step
// changed, so a row that was wrong when recorded stays wrong and green; this
// reference says whether each step is right and, when not, which member, step
// and pixel. It also runs at sizes and step counts the checksums do not (odd
// widths and heights among them), where the rows' rounding differs.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/trans/effect_pictures.h"
#include "tests/trans/moving_reference.h"
#include "trans/effect_catalogue.h"

namespace glimmora::test {
namespace {

// The member rows: each fold (X, Y, RW, RH, steps, DX, DY).
Pieces unfoldMember(int member, int W, int H, int N) {
    // Kept as doubles so that the divisions below keep their fractions. Where a row uses the int
    // parameters instead, as in W / 2 or N / 2, the fraction is cut off, and the two are not
    // interchangeable: for W = 37, hw is 18 but w / 2 is 18.5.
    const double w = W, h = H, n = N;
    // The strip of one step is rounded up so that neighbouring strips overlap rather than leave a
    // gap: 37 columns in 10 steps advance by 3.7 and use strips of 4.
    const double cw = std::ceil(w / n), ch = std::ceil(h / n);
    Pieces p;
    // In step s a fold's rectangle stands at X + (s - 1) * DX, Y + (s - 1) * DY. A negative RW or
    // RH makes it reach left or up from that point, which is how a strip coming from the right or
    // the bottom is written.
    auto f = [&](double x, double y, double rw, double rh, int steps, double dx, double dy) {
        p.folds.push_back({x, y, rw, rh, steps, dx, dy});
    };
    const int hw = W / 2, hh = H / 2;
    // With at most half as many steps as pixels, the advance is 2 or more and a strip of half the
    // advance is still a pixel wide. The outer max matters for a side of one pixel, where W / 2 is
    // 0 and the advance would divide by it.
    const int lineW = std::max(1, std::min(N, W / 2)), lineH = std::max(1, std::min(N, H / 2));
    switch (member) {
        case 1:
            f(0, 0, cw, h, N, w / n, 0);
            break;
        case 2:
            // From the right there is one step more. With W = 80 and N = 8, step 8 already covers
            // columns 0 to 9, and step 9 stands at 80 - 8 * 10 = 0 and reaches left out of the
            // picture, but it still counts as a step.
            f(w, 0, -cw, h, N + 1, -w / n, 0);
            break;
        case 3:
            f(0, 0, w, ch, N, 0, h / n);
            break;
        case 4:
            f(0, h, w, -ch, N + 1, 0, -h / n);
            break;
        case 5:
            // Two strips form an L that enlarges a revealed rectangle from the top left corner. At
            // 80x40 with N = 8, step 3 adds columns 20 to 29 down to row 9 and rows 10 to 14
            // across to column 29, so 30x15 pixels are then revealed.
            f(0, -h, cw, h, N, w / n, h / n);
            f(-w, 0, w + cw, ch, N, w / n, h / n);
            break;
        case 6:
            // The same L mirrored into the top right corner; the next two members mirror it into
            // the bottom right and bottom left ones.
            f(w, -h, -cw, h, N + 1, -w / n, h / n);
            f(2 * w, 0, -(w + cw), ch, N + 1, -w / n, h / n);
            break;
        case 7:
            f(w, 2 * h, -cw, -h, N + 1, -w / n, -h / n);
            f(2 * w, h, -(w + cw), -ch, N + 1, -w / n, -h / n);
            break;
        case 8:
            f(0, 2 * h, cw, -h, N + 1, w / n, -h / n);
            f(-w, h, w + cw, -ch, N + 1, w / n, -h / n);
            break;
        case 9:
            f(0, 0, std::ceil(w / (2 * n)), h, N, w / (2 * n), 0);
            f(w, 0, -std::ceil(w / (2 * n)), h, N + 1, -w / (2 * n), 0);
            break;
        case 10:
            f(hw, 0, std::ceil(w / n / 2), h, N, w / n / 2, 0);
            f(hw, 0, -std::ceil(w / n / 2), h, N + 1, -w / n / 2, 0);
            break;
        case 11:
            // Four quarter-sized rectangles start outside the corners and move inwards. Each needs
            // N advances to arrive, hence N + 1 steps: from -40 by 5 a step, the first stands at 0
            // in step 9. The second pair has one step more.
            f(-hw, -hh, hw, hh, N + 1, w / 2 / n, h / 2 / n);
            f(W + hw, H + hh, -hw, -hh, N + 1, -w / 2 / n, -h / 2 / n);
            f(W + hw, -hh, -hw, hh, N + 2, -w / 2 / n, h / 2 / n);
            f(-hw, H + hh, hw, -hh, N + 2, w / 2 / n, -h / 2 / n);
            break;
        case 12:
            // Each quarter is wiped in a different direction. The last two strips have positive
            // sizes although they move left and up, so their first step lies outside: at W = 80, N
            // = 8 the third covers 80 to 84, then 75 to 79, and reaches 40 only in step N + 1.
            f(0, 0, std::ceil(w / n / 2), std::ceil(h / 2), N + 1, w / 2 / n, 0);
            f(hw, 0, std::ceil(w / 2), std::ceil(h / n / 2), N + 1, 0, h / 2 / n);
            f(w, hh, std::ceil(w / n / 2), std::ceil(h / 2), N + 1, -w / 2 / n, 0);
            f(0, h, std::ceil(w / 2), std::ceil(h / n / 2), N + 1, 0, -h / 2 / n);
            break;
        case 13:
            for (int k = 1; k <= 10; ++k)
                if (k % 2)
                    f(roundEven(w * (k - 1) / 10), 0, std::ceil(w / 10), ch, N, 0, h / n);
                else
                    f(roundEven(w * (k - 1) / 10), h, std::ceil(w / 10), -ch, N + 1, 0, -h / n);
            break;
        case 14:
            // Column k starts k half pictures above the top and so enters later than its left
            // neighbour. For H = 40, N = 8, column 2 starts at -40, reaches the top in step 9 and
            // has 2 * 4 + 8 = 16 steps. N / 2 is cut to a whole number, so N = 7 adds 3 steps a
            // column.
            for (int k = 0; k <= 9; ++k)
                f(roundEven(w * k / 10), roundEven(0.5 * h * k - k * h), std::ceil(w / 10), ch,
                  k * (N / 2) + N, 0, h / n);
            break;
        case 15:
            for (int k = 1; k <= 10; ++k)
                if (k % 2)
                    f(0, roundEven(h * (k - 1) / 10), cw, std::ceil(h / 10), N, w / n, 0);
                else
                    f(w, roundEven(h * (k - 1) / 10), -cw, std::ceil(h / 10), N + 1, -w / n, 0);
            break;
        case 16:
            for (int k = 0; k <= 9; ++k)
                f(roundEven(0.5 * w * k - k * w), roundEven(h * k / 10), cw, std::ceil(h / 10),
                  k * (N / 2) + N, w / n, 0);
            break;
        case 17:
            f(0, 0, hw, ch, N, 0, h / n);
            // The full width w from the middle reaches past the right edge, so an odd W leaves no
            // column uncovered on that side; the excess is clipped.
            f(hw, h, w, -ch, N + 1, 0, -h / n);
            break;
        case 18:
            f(0, 0, cw, hh, N, w / n, 0);
            f(w, hh, -cw, h, N + 1, -w / n, 0);
            break;
        case 19:
            // Folds from both sides share the bands here. The left one of band k ends its run near
            // w * (1 - k / 10): for W = 80, N = 8, band 4 starts at -80, runs 13 steps and reaches
            // column 51. H * k / 10 is a whole-number division, unlike the rounded positions of
            // member 15.
            for (int k = 0; k <= 9; ++k)
                f(roundEven(0.75 * w * k - k * w), H * k / 10, std::ceil(w / n + 1),
                  std::ceil(h / 10), roundEven(k * (n * 0.15) + n), w / n, 0);
            // These strips come from the right and take the bands from the bottom up, so band 4
            // gets k = 6: it starts at 200, runs 15 steps and reaches back to 49, where it meets
            // the left fold's 51. For k = 0 the band starts at H, below the picture.
            for (int k = 0; k <= 9; ++k)
                f(roundEven(w * (k + 1) - 0.75 * w * k), H * (10 - k) / 10, -std::ceil(w / n + 1),
                  std::ceil(h / 10), roundEven(k * (n * 0.15) + n), -w / n, 0);
            break;
        case 20:
            for (int k = 0; k <= 9; ++k)
                f(W * k / 10, roundEven(0.75 * h * k - k * h), std::ceil(w / 10),
                  std::ceil(h / n + 1), roundEven(k * (n * 0.15) + n), 0, h / n);
            for (int k = 0; k <= 9; ++k)
                f(W * (10 - k) / 10, roundEven(h * (k + 1) - 0.75 * h * k), std::ceil(w / 10),
                  -std::ceil(h / n), roundEven(k * (n * 0.15) + n), 0, -h / n);
            break;
        case 21:
            // A strip is half as wide as the advance, so this fold leaves every other stripe open,
            // and the fold from the right fills those.
            f(0, 0, std::ceil(w / lineW / 2), h, lineW, w / lineW, 0);
            f(w, 0, -std::ceil(w / lineW / 2), h, lineW, -w / lineW, 0);
            break;
        case 22:
            f(0, 0, w, std::ceil(h / lineH / 2), lineH, 0, h / lineH);
            f(0, h, w, -std::ceil(h / lineH / 2), lineH, 0, -h / lineH);
            break;
        case 23:
            // The second fold starts a whole picture further out, so it enters in step lineW + 1,
            // just after the first has finished, and needs twice the steps. Its strips are a pixel
            // wider and overlap the stripes already there.
            f(0, 0, std::ceil(w / lineW / 2), h, lineW, w / lineW, 0);
            f(2 * w, 0, -std::ceil(w / lineW / 2 + 1), h, 2 * lineW, -w / lineW, 0);
            break;
        case 24:
            f(0, 0, w, std::ceil(h / lineH / 2), lineH, 0, h / lineH);
            f(0, 2 * h, w, -std::ceil(h / lineH / 2 + 1), 2 * lineH, 0, -h / lineH);
            break;
        case 25:
        case 26:
        case 27:
        case 28:
        case 29: {
            // The height is rounded up to whole rows per band, so 32 bands cover the picture or
            // more: H = 96 gives 32 bands of 3, while H = 40 gives bands of 2, of which the first
            // 20 are inside.
            const double b = std::ceil(h / 32);
            // Odd bands, then even bands: (from the left?, start screens out, steps).
            const bool oddFromLeft[] = {true, false, true, false, true};
            const bool evenFromLeft[] = {true, false, false, true, false};
            // A 1 starts the even bands a whole picture outside, so they stay invisible until the
            // odd bands are done; with 0 both kinds run at once.
            const int evenScreensOut[] = {1, 1, 1, 1, 0};
            const int i = member - 25;
            for (int k = 1; k <= 32; ++k) {
                const bool odd = k % 2;
                const bool fromLeft = odd ? oddFromLeft[i] : evenFromLeft[i];
                const int out = odd ? 0 : evenScreensOut[i];
                // Each picture of distance costs N more steps, and coming from the right adds one.
                // In member 27 with N = 8 the odd bands take 8 steps and the even ones 2 * 8 + 1 =
                // 17.
                const int steps = (out + 1) * N + (fromLeft ? 0 : 1);
                if (fromLeft)
                    f(-out * w, (k - 1) * b, cw, b, steps, w / n, 0);
                else
                    f(w + out * w, (k - 1) * b, -cw, b, steps, -w / n, 0);
            }
            break;
        }
        case 30:
        case 31:
        case 32:
        case 33:
        case 34: {
            // Members 30 to 34 are the five band members turned by a quarter: the tables hold the
            // same values, with top in place of left.
            const double a = std::ceil(w / 32);
            const bool oddFromTop[] = {true, false, true, false, true};
            const bool evenFromTop[] = {true, false, false, true, false};
            const int evenScreensOut[] = {1, 1, 1, 1, 0};
            const int i = member - 30;
            for (int k = 1; k <= 32; ++k) {
                const bool odd = k % 2;
                const bool fromTop = odd ? oddFromTop[i] : evenFromTop[i];
                const int out = odd ? 0 : evenScreensOut[i];
                const int steps = (out + 1) * N + (fromTop ? 0 : 1);
                if (fromTop)
                    f((k - 1) * a, -out * h, a, ch, steps, 0, h / n);
                else
                    f((k - 1) * a, h + out * h, a, -ch, steps, 0, -h / n);
            }
            break;
        }
        case 35:
        case 36:
        case 37:
        case 38: {
            // The step count for both directions comes from the height. A picture of 100x10 with N
            // = 20 has M = 5, so its vertical lines are also drawn in 5 steps, 20 columns apart
            // and 10 wide.
            const int M = lineH;
            const bool fromRight = member == 37 || member == 38;
            const bool fromBottom = member == 35 || member == 37;
            if (!fromRight)
                f(0, 0, std::ceil(w / M / 2), h, M, w / M, 0);
            else
                f(w - 1, 0, -std::ceil(w / M / 2), h, M, -w / M, 0);
            if (fromBottom)
                f(0, h - 1, w, -std::ceil(h / M / 2), M, 0, -h / M);
            else
                f(0, 0, w, std::ceil(h / M / 2), M, 0, h / M);
            // The last two folds come from the sides opposite to the first two. They start a
            // picture further out and so fill the remaining stripes in steps M + 1 to 2 * M.
            if (fromBottom)
                f(0, -h - 1, w, std::ceil(h / M / 2 + 1), 2 * M, 0, h / M);
            else
                f(0, 2 * h, w, -std::ceil(h / M / 2 + 1), 2 * M, 0, -h / M);
            if (!fromRight)
                f(2 * w, 0, -std::ceil(w / M / 2 + 1), h, 2 * M, -w / M, 0);
            else
                f(-w - 1, 0, std::ceil(w / M / 2 + 1), h, 2 * M, w / M, 0);
            break;
        }
        case 39: {
            // A column takes a third of N, but no fewer than 4 steps: N = 30 gives 10 and N = 8
            // gives 4, not 2.
            const int M = std::max(4, N / 3);
            // Column k starts k - 1 pictures outside its edge and so waits (k - 1) * M steps for
            // its turn. The tenth comes from below and ends the effect at step 10 * M + 1.
            for (int k = 1; k <= 10; ++k)
                if (k % 2)
                    f(roundEven(w * (k - 1) / 10), -(k - 1) * h, std::ceil(w / 10),
                      std::ceil(h / M), k * M, 0, h / M);
                else
                    f(roundEven(w * (k - 1) / 10), k * h, std::ceil(w / 10), -std::ceil(h / M),
                      k * M + 1, 0, -h / M);
            break;
        }
        case 40: {
            const int M = std::max(4, N / 3);
            for (int k = 1; k <= 10; ++k)
                if (k % 2)
                    f(-(k - 1) * w, roundEven(h * (k - 1) / 10), std::ceil(w / M),
                      std::ceil(h / 10), k * M, w / M, 0);
                else
                    f(k * w, roundEven(h * (k - 1) / 10), -std::ceil(w / M), std::ceil(h / 10),
                      k * M + 1, -w / M, 0);
            break;
        }
        case 41: {
            const int M = std::max(1, std::min(N / 4, H / 4));
            const double q = std::ceil(w / M / 4);
            // Four passes each reveal a quarter of every advance, one pass after the other. At W =
            // 80, N = 8, M is 2 and q is 10: the first pass shows columns 0 and 40 onwards, the
            // second starts at -70 and shows 10 and 50 onwards in steps 3 and 4.
            f(0, 0, q, h, M, w / M, 0);
            f(q - w, 0, q, h, 2 * M, w / M, 0);
            f(2 * q - 2 * w, 0, q, h, 3 * M, w / M, 0);
            f(3 * q - 3 * w, 0, q, h, 4 * M, w / M, 0);
            break;
        }
        case 42: {
            const int M = std::max(1, std::min(N / 4, H / 4));
            const double q = std::ceil(h / M / 4);
            f(0, 0, w, q, M, 0, h / M);
            f(0, q - h, w, q, 2 * M, 0, h / M);
            f(0, 2 * q - 2 * h, w, q, 3 * M, 0, h / M);
            f(0, 3 * q - 3 * h, w, q, 4 * M, 0, h / M);
            break;
        }
    }
    return p;
}

struct Size {
    int w, h, n;
};

class UnfoldMember : public ::testing::TestWithParam<std::tuple<int, Size>> {};

TEST_P(UnfoldMember, EveryStepMatchesItsRow) {
    const auto [member, size] = GetParam();
    // Members count from 1, so member 21 is effect 43.
    const RecordedEffect recorded =
        recordEffect(firstEffectOf(DoUnfold) + member - 1, size.w, size.h, size.n, false);
    const Pieces pieces = unfoldMember(member, size.w, size.h, size.n);
    expectEveryStepReplays(recorded, pieces, size.w, size.h);
    // A fatal failure inside the helper leaves only the helper, so the test has to ask for it
    // before going on.
    if (HasFatalFailure()) return;
    const Bitmap32 newPicture = codedPicture(kNewTag, size.w, size.h);
    // The steps alone do not prove the end result, so a second recording compares the final screen
    // with the whole new picture.
    EXPECT_EQ(recordEffect(firstEffectOf(DoUnfold) + member - 1, size.w, size.h, size.n).final,
              newPicture);
}

// The upper end of Range is excluded, so members 1 to 42 run at four sizes. At 3x2 with N = 5
// there are more steps than pixels, which exercises the lower limits of the step counts.
INSTANTIATE_TEST_SUITE_P(AllMembers, UnfoldMember,
                         ::testing::Combine(::testing::Range(1, 43),
                                            ::testing::Values(Size{80, 40, 8}, Size{37, 23, 10},
                                                              Size{64, 96, 7}, Size{3, 2, 5})));

// Fold A reveals columns 0-5, 10-15, ..., 90-95 from the left; fold B, from the
// right, the columns between; after 10 steps the picture is complete.
TEST(UnfoldEffects, VerticalLinesFromSidesInterleave) {
    // At this size the advance is 10 columns and a strip is 5 wide, with no rounding involved.
    const RecordedEffect r = recordEffect(43, 100, 4, 10, false);
    ASSERT_EQ(r.steps.size(), 10u);
    for (int x = 0; x < 100; ++x) {
        // Fold A's strip of step s starts at 10(s-1); fold B's ends at 100 - 10(s-1).
        const int sA = x % 10 < 5 ? x / 10 + 1 : 99;
        // Column 85 gives 14 / 10 + 1 = 2, and fold B's second strip does cover 85 to 89. The 99
        // stands for a fold that does not reach the column, as it is later than the last step.
        const int sB = x % 10 >= 5 ? (100 - x - 1) / 10 + 1 : 99;
        const int revealedAt = std::min(sA, sB);
        // The comparison runs both ways: a column must still be old before its step and must stay
        // new after it.
        for (int s = 1; s <= 10; ++s)
            ASSERT_EQ((r.steps[s - 1].pixel(x, 1) & 0xFF000000) == kNewTag, s >= revealedAt)
                << "x " << x << " step " << s;
    }
    EXPECT_EQ(r.steps.back(), codedPicture(kNewTag, 100, 4));
}

// Sweep From Left with N = 30 (M = 10): column k is swept in steps 10(k-1)+1 .. 10k,
// and the last column has one step more: 101 steps.
TEST(UnfoldEffects, SweepTakesItsColumnsOneAfterTheOther) {
    const RecordedEffect r = recordEffect(61, 50, 20, 30, false);
    ASSERT_EQ(r.steps.size(), 101u);
    for (int column = 1; column <= 10; ++column) {
        // The third pixel of a column that is 5 wide, well away from its neighbours.
        const int x = (column - 1) * 5 + 2;
        auto revealed = [&](int step) {
            int count = 0;
            for (int y = 0; y < 20; ++y)
                count += (r.steps[step - 1].pixel(x, y) & 0xFF000000) == kNewTag;
            return count;
        };
        // Column 1 has no step before its first; asking for step 0 would index before the first
        // recording.
        if (column > 1) {
            EXPECT_EQ(revealed(10 * (column - 1)), 0) << column;
        }
        EXPECT_GT(revealed(10 * (column - 1) + 1), 0) << column;
        // Columns from below have k * M + 1 steps, so the full height is asked for one step after
        // 10 * column; for column 10 that is step 101, the last.
        EXPECT_EQ(revealed(std::min(10 * column + 1, 101)), 20) << column;
    }
}

// Bands of Ceil(H/32) reach beyond the bottom edge and are clipped there.
TEST(UnfoldEffects, BandsBeyondTheBottomAreClipped) {
    // Effect 47 is member 25, whose even bands wait a whole picture outside; the last step
    // therefore also shows that both sets have arrived.
    const RecordedEffect r =
        recordEffect(47, 40, 50, 4, false);  // bands of 2 rows, 32 of them: 64 rows
    EXPECT_EQ(r.steps.back(), codedPicture(kNewTag, 40, 50));
}

}  // namespace
}  // namespace glimmora::test
