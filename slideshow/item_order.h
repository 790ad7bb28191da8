#pragma once
// Which item the show presents next: the slideshow position (CurrentIndex,
// PreviousIndex, StepBack) and the three item orders. Sequential walks the
// items and wraps (or steps back once after Back); random deals a fresh
// shuffled order for every pass and takes items from its end; shuffle deals one
// order for the whole run and cycles through it. With IntroFirst, item 0 is the
// introduction: it is shown at the start only and never chosen again.

#include <cstdint>
#include <vector>

#include "core/random.h"

namespace glimmora {

enum DisplayOrderMode : int32_t {
    kOrderSequential = 0,
    kOrderRandom = 1,
    kOrderShuffle = 2,
};

class ItemSequence {
  public:
    int32_t CurrentIndex = -1;   // the item the next tick shows; -1 before the start
    int32_t PreviousIndex = -1;  // CurrentIndex before the last advance: the item on screen
    bool StepBack = false;       // the next sequential advance goes one item back

    // Advances CurrentIndex by the order mode. Returns true when the in-memory
    // effect selection has to be cleared, because from now on the same picture
    // follows itself (fewer than two items, or an introduction with one item
    // after it) and a transition onto itself would only flicker.
    bool ChooseNextCounter(int32_t pictureCount, bool introFirst, int32_t displayOrder,
                           Random& random);

    // The dealt order of the random and shuffle modes (empty until the first deal).
    const std::vector<int32_t>& dealtOrder() const { return order_; }

  private:
    void advanceOnce(int32_t n, int32_t prev, int32_t displayOrder, bool introFirst,
                     Random& random);
    void deal(int32_t n, int32_t prev, Random& random);

    std::vector<int32_t> order_;
};

}  // namespace glimmora
