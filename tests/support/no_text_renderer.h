#pragma once
// A text renderer that measures every text as empty and draws nothing: for
// shows whose captions are not what a test or benchmark is about.

#include "compose/text_renderer.h"

namespace glimmora::test {

class NoTextRenderer final : public TextRenderer {
  public:
    TextSize measure(const CaptionFont&, std::string_view) override { return {}; }
    void drawText(Bitmap32&, const CaptionFont&, std::string_view, const Rect&, Pixel) override {}
    TextSize measureDoubleSize(const CaptionFont&, std::string_view) override { return {}; }
    void renderDoubleSize(const CaptionFont&, std::string_view, int, int, Coverage&) override {}
};

}  // namespace glimmora::test
