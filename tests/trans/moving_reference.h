#pragma once
// A plain reference for the moving rectangles, written from their description
// rather than from the production code: a slide is its home region shifted by
// its offset and cut at the home region's edges; a fold reveals the new picture
// in place under its rectangle. The reference replays an effect's pieces step by
// step on an expected screen, pixel by pixel.

#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "core/bitmap32.h"
#include "tests/trans/effect_pictures.h"

namespace glimmora::test {

inline int roundEven(double v) {
    return int(std::nearbyint(v));
}  // default mode: halves to even

struct SlidePiece {
    int left, top, right, bottom;  // home region
    double x0, y0, dx, dy;
    int steps;
    bool fromOld = false;
};

struct FoldPiece {
    double x, y, rw, rh;
    int steps;
    double dx, dy;
};

struct Pieces {
    std::vector<SlidePiece> slides;
    std::vector<FoldPiece> folds;

    int effectSteps() const {
        int most = 1;
        for (const SlidePiece& s : slides) most = std::max(most, s.steps);
        for (const FoldPiece& f : folds) most = std::max(most, f.steps);
        return most;
    }
};

// The integer shift of one axis of a slide at offset v: the moving edge is rounded.
inline int slideShift(int lo, int hi, double v) {
    return v >= 0 ? roundEven(lo + v) - lo : roundEven(hi + v) - hi;
}

inline void paintSlide(Bitmap32& screen, const Bitmap32& picture, const SlidePiece& s, int step) {
    const int done = std::min(step, s.steps);
    if (done <= 0) return;
    double x = s.x0, y = s.y0;
    for (int i = 0; i < done; ++i) x += s.dx, y += s.dy;
    const int sx = slideShift(s.left, s.right, x), sy = slideShift(s.top, s.bottom, y);
    for (int py = s.top; py < s.bottom; ++py)
        for (int px = s.left; px < s.right; ++px) {
            const int fromX = px - sx, fromY = py - sy;
            if (fromX < s.left || fromX >= s.right || fromY < s.top || fromY >= s.bottom) continue;
            if (px < 0 || py < 0 || px >= screen.width() || py >= screen.height()) continue;
            if (fromX < 0 || fromY < 0 || fromX >= picture.width() || fromY >= picture.height())
                continue;
            screen.setPixel(px, py, picture.pixel(fromX, fromY));
        }
}

inline void paintFold(Bitmap32& screen, const Bitmap32& picture, const FoldPiece& f, int step) {
    const int done = std::min(step, f.steps);
    if (done <= 0) return;
    double x = f.x, y = f.y;
    for (int i = 1; i < done; ++i) x += f.dx, y += f.dy;
    const int W = picture.width(), H = picture.height();
    const auto inside = [](double v, int limit) { return v >= 0 && v <= limit; };
    if (!((inside(x, W) || inside(x + f.rw, W)) && (inside(y, H) || inside(y + f.rh, H)))) return;
    const int left = std::max(roundEven(std::min(x, x + f.rw)), 0);
    const int right = std::min(roundEven(std::max(x, x + f.rw)), W);
    const int top = std::max(roundEven(std::min(y, y + f.rh)), 0);
    const int bottom = std::min(roundEven(std::max(y, y + f.rh)), H);
    for (int py = top; py < bottom; ++py)
        for (int px = left; px < right; ++px) screen.setPixel(px, py, picture.pixel(px, py));
}

// Paints step `step` (1-based) of all pieces onto `screen`: slides in order, then folds.
inline void paintStep(Bitmap32& screen, const Bitmap32& newPicture, const Bitmap32& oldPicture,
                      const Pieces& pieces, int step) {
    for (const SlidePiece& s : pieces.slides)
        paintSlide(screen, s.fromOld ? oldPicture : newPicture, s, step);
    for (const FoldPiece& f : pieces.folds) paintFold(screen, newPicture, f, step);
}

// Every recorded step of a w x h effect (old picture going, new one coming, both
// coded) equals the reference's replay of `pieces` up to that step.
inline void expectEveryStepReplays(const RecordedEffect& recorded, const Pieces& pieces, int w,
                                   int h) {
    ASSERT_EQ(int(recorded.steps.size()), pieces.effectSteps());
    const Bitmap32 newPicture = codedPicture(kNewTag, w, h);
    const Bitmap32 oldPicture = codedPicture(kOldTag, w, h);
    Bitmap32 expected = oldPicture;
    for (size_t step = 1; step <= recorded.steps.size(); ++step) {
        paintStep(expected, newPicture, oldPicture, pieces, int(step));
        const std::string diff = compareScreens(recorded.steps[step - 1], expected);
        ASSERT_TRUE(diff.empty()) << "step " << step << diff;
    }
}

}  // namespace glimmora::test
