#include "compose/caption.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace glimmora::test {
namespace {

// Letters 10 pixels wide, lines 20 high; records every call.
class RecordingRenderer final : public TextRenderer {
  public:
    // Plain calls carry the box and colour they were given. Smoothed calls have an empty box and
    // colour 0, because renderDoubleSize receives neither, and their x and y count in the doubled
    // grid.
    struct Call {
        std::string kind, text, font;
        int x, y, style;
        Rect box;
        Pixel colour;
    };
    // Splits with the same splitCaptionLines that the last test pins down, so a change there also
    // moves the sizes expected here. For "ab\r\ncdef" the longer line has 4 letters, giving 40 x
    // 40.
    TextSize measure(const CaptionFont& font, std::string_view text) override {
        measured.push_back(font.name);
        int widest = 0;
        const auto lines = splitCaptionLines(text);
        for (const auto line : lines) widest = std::max(widest, int(line.size()) * 10);
        return {widest, int(lines.size()) * 20};
    }
    void drawText(Bitmap32&, const CaptionFont& font, std::string_view text, const Rect& box,
                  Pixel colour) override {
        calls.push_back(
            {"text", std::string(text), font.name, box.left, box.top, font.style, box, colour});
    }
    // Exactly twice what measure gives for one line, so a smoothed line halves back to 10 pixels a
    // letter and 20 high.
    TextSize measureDoubleSize(const CaptionFont&, std::string_view line) override {
        return {int(line.size()) * 20, 40};
    }
    // A smoothed line shows as one fully covered pixel at its block's top-left.
    void renderDoubleSize(const CaptionFont& font, std::string_view line, int x, int y,
                          Coverage& coverage) override {
        calls.push_back({"smooth", std::string(line), font.name, x, y, font.style, {}, 0});
        // A 2 x 2 square of full coverage shrinks to one whole pixel; a single sample would give
        // only a partly blended colour.
        for (int dy : {0, 1})
            for (int dx : {0, 1})
                coverage.values[size_t(y + dy) * size_t(coverage.width) + size_t(x + dx)] = 255;
    }
    std::vector<Call> calls;
    std::vector<std::string> measured;
};

// Colours hold red in the lowest byte, the reverse of the bitmap's pixels: 0x00FFFF is drawn as
// 0xFFFFFF00 and 0x800000 as 0xFF000080.
Caption caption(std::string text, int position, int mx, int my) {
    Caption c;
    c.text = std::move(text);
    c.textColour = 0x00FFFF;  // yellow: red 255, green 255
    c.boxColour = 0x800000;   // navy
    c.position = position;
    c.marginX = mx;
    c.marginY = my;
    c.transparent = false;
    c.smooth = false;
    return c;
}

TEST(Caption, PlacementFollowsTheOverlayRule) {
    struct Case {
        int position, mx, my;
        Rect expected;  // the text block g
    };
    // Margins push inwards from a right edge: 1024 - 200 - 10 = 814. For a centred caption they
    // simply add: 412 + 30 = 442.
    const Case cases[] = {
        {5, 0, 0, {412, 748, 612, 768}},   // bottom centre, 200 x 20
        {1, 10, 10, {814, 10, 1014, 30}},  // right edge 10 from the right, top 10 down
        {6, 30, 0, {442, 374, 642, 394}},  // centred, then 30 to the right
        {0, -4, -3, {-4, -3, 196, 17}},    // negative margins push it off the edge
    };
    for (const Case& c : cases) {
        Bitmap32 screen(1024, 768);
        screen.fill(0xFF000000);
        RecordingRenderer renderer;
        DrawCaptionText(screen, renderer, caption(std::string(20, 'x'), c.position, c.mx, c.my));
        ASSERT_EQ(renderer.calls.size(), 1u);
        EXPECT_EQ(renderer.calls[0].box, c.expected) << "position " << c.position;
        EXPECT_EQ(renderer.calls[0].colour, 0xFFFFFF00u);
        // The box reaches 5 pixels beyond the block on every side (cut at the edges).
        const Rect box{c.expected.left - 5, c.expected.top - 5, c.expected.right + 5,
                       c.expected.bottom + 5};
        // Every row is checked, but only at the columns where the box starts and ends and at its
        // middle. The right edge is exclusive, so box.right itself must still be black.
        for (int y = 0; y < 768; y += 1) {
            for (int x :
                 {box.left - 1, box.left, box.right - 1, box.right, (box.left + box.right) / 2}) {
                // The box with negative margins starts at x = -9, which lies off the bitmap and
                // cannot be read.
                if (x < 0 || x >= 1024) continue;
                ASSERT_EQ(screen.pixel(x, y), box.contains(x, y) ? 0xFF000080u : 0xFF000000u)
                    << "position " << c.position << " at " << x << "," << y;
            }
        }
    }
}

TEST(Caption, PlainShadowIsABlackBlockOnePixelRightAndDownFirst) {
    Bitmap32 screen(300, 200);
    screen.fill(0xFF336699);
    RecordingRenderer renderer;
    Caption c = caption("ab\r\ncdef", 0, 7, 9);
    c.transparent = true;
    c.shadow = true;
    DrawCaptionText(screen, renderer, c);
    // One call for the shadow and one for the text, each with both lines in it; the plain path
    // leaves line breaks to the renderer.
    ASSERT_EQ(renderer.calls.size(), 2u);
    EXPECT_EQ(renderer.calls[0].kind, "text");
    EXPECT_EQ(renderer.calls[0].colour, kOpaqueBlack);
    EXPECT_EQ(renderer.calls[0].box, (Rect{8, 10, 48, 50}));
    EXPECT_EQ(renderer.calls[1].box, (Rect{7, 9, 47, 49}));
    EXPECT_EQ(renderer.calls[1].colour, 0xFFFFFF00u);
    EXPECT_EQ(renderer.calls[1].text, "ab\r\ncdef");
    // Transparent: no box.
    Bitmap32 untouched(300, 200);
    untouched.fill(0xFF336699);
    EXPECT_EQ(screen, untouched);
}

TEST(Caption, SmoothLinesGoOneLetterHeightApartFromTheSameX) {
    Bitmap32 screen(400, 300);
    screen.fill(0xFF808080);
    RecordingRenderer renderer;
    Caption c = caption("one\ntwo two\rthree", 4, 10, 20);
    c.smooth = true;
    c.shadow = true;
    DrawCaptionText(screen, renderer, c);
    // Block 70 x 60 at the bottom right: g = (320, 220, 390, 280); each line's
    // shadow one pixel right and down, then the line itself.
    const std::vector<std::tuple<std::string, int, int, Pixel>> expected = {
        {"one", 321, 221, kOpaqueBlack},     {"one", 320, 220, 0xFFFFFF00u},
        {"two two", 321, 241, kOpaqueBlack}, {"two two", 320, 240, 0xFFFFFF00u},
        {"three", 321, 261, kOpaqueBlack},   {"three", 320, 260, 0xFFFFFF00u},
    };
    // Three lines, each rendered once for the shadow and once for the text. The order matters: a
    // shadow drawn later could cover the letters.
    ASSERT_EQ(renderer.calls.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const auto& [text, x, y, colour] = expected[i];
        EXPECT_EQ(renderer.calls[i].kind, "smooth");
        EXPECT_EQ(renderer.calls[i].text, text) << i;
        // Recorded smoothed calls have no colour, so colour and place are both read from the
        // bitmap.
        EXPECT_EQ(screen.pixel(x, y), colour) << i;
    }
    EXPECT_EQ(screen.pixel(322, 222), 0xFF000080u);  // the box around the text
}

TEST(Caption, FontNameDefaultsToVerdanaAndStyleBitsPassThrough) {
    Bitmap32 screen(100, 100);
    RecordingRenderer renderer;
    Caption c = caption("A", 0, 0, 0);
    c.style = 6;
    DrawCaptionText(screen, renderer, c);
    EXPECT_EQ(renderer.calls.at(0).font, "Verdana");
    EXPECT_EQ(renderer.calls.at(0).style, 6);
    // One drawing measures twice, and both times must use the default name, or box and text could
    // differ in size.
    EXPECT_EQ(renderer.measured, (std::vector<std::string>{"Verdana", "Verdana"}));
    c.fontName = "Courier";
    DrawCaptionText(screen, renderer, c);
    EXPECT_EQ(renderer.calls.at(1).font, "Courier");
}

TEST(Caption, NoColourBoxIsNotDrawn) {
    Bitmap32 screen(100, 100);
    screen.fill(0xFF000000);
    RecordingRenderer renderer;
    Caption c = caption("A", 6, 0, 0);
    // The caption is still not transparent, so the missing colour alone must suppress the box.
    c.boxColour = kNoColour;
    DrawCaptionText(screen, renderer, c);
    Bitmap32 black(100, 100);
    black.fill(0xFF000000);
    EXPECT_EQ(screen, black);
}

TEST(Caption, ItemCaptionNeedsAnItemWithText) {
    std::vector<ItemRecord> items(2);
    items[0].CaptionText = "";
    items[0].CaptionTransparent = 0;
    items[0].CaptionBoxColor = 0xFF;
    items[1].CaptionText = "Hi";
    items[1].CaptionPosition = 3;
    items[1].CaptionColor = 0x0000FF;
    items[1].CaptionSmooth = 0;
    Bitmap32 screen(100, 50);
    screen.fill(0xFF000000);
    RecordingRenderer renderer;
    // Below the range, empty text, and one past the end: each must return before anything is even
    // measured.
    for (const int index : {-1, 0, 2}) DrawItemCaption(items, index, screen, renderer);
    EXPECT_TRUE(renderer.calls.empty());
    EXPECT_TRUE(renderer.measured.empty());
    DrawItemCaption(items, 1, screen, renderer);
    ASSERT_EQ(renderer.calls.size(), 1u);
    // "Hi" is 20 x 20, and position 3 is the bottom left: 50 - 20 = 30 for the top.
    EXPECT_EQ(renderer.calls[0].box, (Rect{0, 30, 20, 50}));
    EXPECT_EQ(renderer.calls[0].colour, 0xFFFF0000u);
}

TEST(Caption, LinesSplitAtEveryKindOfBreak) {
    EXPECT_EQ(splitCaptionLines("a\r\nb\nc\rd"),
              (std::vector<std::string_view>{"a", "b", "c", "d"}));
    EXPECT_EQ(splitCaptionLines("a\r\n\r\nb"), (std::vector<std::string_view>{"a", "", "b"}));
    EXPECT_EQ(splitCaptionLines("x"), (std::vector<std::string_view>{"x"}));
    // A break at the end opens one more, empty line, which therefore adds to the caption's height.
    EXPECT_EQ(splitCaptionLines("x\n"), (std::vector<std::string_view>{"x", ""}));
}

}  // namespace
}  // namespace glimmora::test
