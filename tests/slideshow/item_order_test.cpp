// ChooseNextCounter on its own: one advance from a given position.

#include "slideshow/item_order.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace glimmora::test {
namespace {

struct AdvanceCase {
    int32_t count;
    bool introFirst;
    int32_t order;
    int32_t current;
    bool stepBack;
    int32_t expectedCurrent;
    bool expectedClearEffect;
};

TEST(ItemSequence, OneAdvance) {
    const AdvanceCase cases[] = {
        // Sequential forward and wrap.
        {4, false, kOrderSequential, -1, false, 0, false},
        {4, false, kOrderSequential, 2, false, 3, false},
        {4, false, kOrderSequential, 3, false, 0, false},
        // Back from item 0 goes to the last item; from 2 to 1.
        {4, false, kOrderSequential, 0, true, 3, false},
        {4, false, kOrderSequential, 2, true, 1, false},
        // Back from before the start (nothing shown yet) lands on the last item.
        {4, false, kOrderSequential, -1, true, 3, false},
        // With an introduction, Back from item 1 skips item 0.
        {4, true, kOrderSequential, 1, true, 3, false},
        {4, true, kOrderSequential, 3, false, 1, false},
        // Fewer than two items: the effect selection is cleared.
        {1, false, kOrderSequential, 0, false, 0, true},
        {1, false, kOrderRandom, 0, false, 0, true},
        {0, false, kOrderSequential, -1, false, -1, true},
        // Introduction with one item after it: cleared once the advance starts
        // anywhere but on the introduction.
        {2, true, kOrderSequential, 0, false, 1, false},
        {2, true, kOrderSequential, 1, false, 1, true},
        {2, true, kOrderShuffle, 1, false, 1, true},
        // Unknown orders keep their item, but never stay before the start or
        // on the introduction (that would never end).
        {4, false, 9, 2, false, 2, false},
        {4, false, 9, -1, false, 0, false},
        {4, true, 9, 0, false, 1, false},
        {4, true, -3, -1, false, 1, false},
    };
    for (const AdvanceCase& c : cases) {
        ItemSequence sequence;
        sequence.CurrentIndex = c.current;
        sequence.StepBack = c.stepBack;
        Random random(3);
        const bool clearEffect = sequence.ChooseNextCounter(c.count, c.introFirst, c.order, random);
        SCOPED_TRACE(::testing::Message()
                     << "n=" << c.count << " intro=" << c.introFirst << " order=" << c.order
                     << " from " << c.current << (c.stepBack ? " back" : ""));
        EXPECT_EQ(sequence.CurrentIndex, c.expectedCurrent);
        EXPECT_EQ(sequence.PreviousIndex, c.current);
        EXPECT_EQ(clearEffect, c.expectedClearEffect);
        EXPECT_FALSE(sequence.StepBack);
    }
}

// StepBack means nothing to the random and shuffle orders: the next item of
// the order comes, as without it.
TEST(ItemSequence, StepBackIsIgnoredByRandomAndShuffle) {
    for (int32_t order : {kOrderRandom, kOrderShuffle}) {
        ItemSequence plain, back;
        Random r1(11), r2(11);
        for (int i = 0; i < 12; ++i) {
            back.StepBack = (i % 3 == 1);
            plain.ChooseNextCounter(5, false, order, r1);
            back.ChooseNextCounter(5, false, order, r2);
            ASSERT_EQ(plain.CurrentIndex, back.CurrentIndex) << "order " << order;
        }
    }
}

// Shuffle rotates its dealt list: after every advance the list's last entry is
// the item the next advance chooses, and the list keeps all n items.
TEST(ItemSequence, ShuffleTakesTheLastEntryAndRotates) {
    ItemSequence sequence;
    Random random(5);
    sequence.ChooseNextCounter(7, false, kOrderShuffle, random);
    std::vector<int32_t> sorted = sequence.dealtOrder();
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6}));
    for (int i = 0; i < 20; ++i) {
        std::vector<int32_t> before = sequence.dealtOrder();
        sequence.ChooseNextCounter(7, false, kOrderShuffle, random);
        EXPECT_EQ(sequence.CurrentIndex, before.back());
        std::rotate(before.begin(), before.begin() + 1, before.end());
        EXPECT_EQ(sequence.dealtOrder(), before);
    }
}

// Random deals again when a pass is used up, and the first item of the new
// pass is never the item on screen.
TEST(ItemSequence, RandomNewPassNeverRepeatsTheItemOnScreen) {
    Random random(17);
    for (int trial = 0; trial < 200; ++trial) {
        ItemSequence sequence;
        for (int i = 0; i < 3; ++i) sequence.ChooseNextCounter(3, false, kOrderRandom, random);
        ASSERT_TRUE(sequence.dealtOrder().empty());
        const int32_t onScreen = sequence.CurrentIndex;
        sequence.ChooseNextCounter(3, false, kOrderRandom, random);
        EXPECT_NE(sequence.CurrentIndex, onScreen);
        EXPECT_EQ(sequence.dealtOrder().size(), 2u);
    }
}

}  // namespace
}  // namespace glimmora::test
