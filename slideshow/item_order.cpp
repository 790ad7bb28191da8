#include "slideshow/item_order.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace glimmora {

namespace {

// The advance stops unless it landed on the introduction (or before it).
bool landedOnIntroduction(int32_t index, int32_t n, bool introFirst) {
    return n > 1 && introFirst && index <= 0;
}

}  // namespace

void ItemSequence::deal(int32_t n, int32_t prev, Random& random) {
    order_.resize(size_t(n));
    std::iota(order_.begin(), order_.end(), 0);
    // At least 3n + 1 swaps; with two or more items keep swapping until the last
    // entry (the first one taken) differs from the item on screen, so a new pass
    // never starts by repeating the picture just shown.
    for (int32_t count = 1;; ++count) {
        const int32_t a = random.next(n);
        const int32_t b = random.next(n);
        std::swap(order_[size_t(a)], order_[size_t(b)]);
        if (count > 3 * n && order_.back() != prev) break;
        if (n < 2) break;
    }
}

void ItemSequence::advanceOnce(int32_t n, int32_t prev, int32_t displayOrder, bool introFirst,
                               Random& random) {
    int32_t mode = displayOrder;
    if (mode < kOrderSequential || mode > kOrderShuffle) {
        // An unknown order keeps the item it has. Where it has none yet (before
        // the start), or where keeping it would leave the advance on the
        // introduction for ever, it walks on as sequential instead.
        const bool namesAnItem = CurrentIndex >= 0 && CurrentIndex < n;
        if (namesAnItem && !landedOnIntroduction(CurrentIndex, n, introFirst)) return;
        mode = kOrderSequential;
    }
    if (mode == kOrderSequential) {
        if (!StepBack) {
            CurrentIndex = (CurrentIndex + 1) % n;
        } else {
            CurrentIndex = (CurrentIndex - 1) % n;  // C++ % keeps the dividend's sign
            if (CurrentIndex < 0) CurrentIndex = n - 1;
        }
        return;
    }
    // The dealt order holds 0 .. n-1; the item count is fixed for a run, but an
    // order dealt for another count is dealt again rather than trusted.
    if (order_.empty() || int32_t(order_.size()) > n) deal(n, prev, random);
    CurrentIndex = order_.back();
    if (mode == kOrderRandom) {
        order_.pop_back();
    } else {
        std::rotate(order_.begin(), order_.begin() + 1, order_.end());
    }
}

bool ItemSequence::ChooseNextCounter(int32_t pictureCount, bool introFirst, int32_t displayOrder,
                                     Random& random) {
    const int32_t n = pictureCount;
    const int32_t prev = CurrentIndex;
    PreviousIndex = CurrentIndex;
    if (n > 0) {
        do {
            advanceOnce(n, prev, displayOrder, introFirst, random);
        } while (landedOnIntroduction(CurrentIndex, n, introFirst));
    }
    const bool clearEffect = n < 2 || (introFirst && n <= 2 && prev != 0);
    StepBack = false;
    return clearEffect;
}

}  // namespace glimmora
