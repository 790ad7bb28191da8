#pragma once
// Caption text on Qt: fonts by name (with a stand-in when the family is not
// installed), sizes in points at the screen's resolution, plain drawing with
// one-bit glyphs, and smoothed lines rendered at twice the size and averaged
// over 2 x 2 blocks.

#include <QFont>
#include <QString>

#include "compose/text_renderer.h"

namespace glimmora {

class QtTextRenderer final : public TextRenderer {
  public:
    // dotsPerInch: the screen's vertical resolution; 0 asks the primary screen
    // (96 without a real screen, as on the offscreen platform).
    explicit QtTextRenderer(int dotsPerInch = 0);

    TextSize measure(const CaptionFont& font, std::string_view text) override;
    void drawText(Bitmap32& target, const CaptionFont& font, std::string_view text, const Rect& box,
                  Pixel colour) override;
    TextSize measureDoubleSize(const CaptionFont& font, std::string_view line) override;
    void renderDoubleSize(const CaptionFont& font, std::string_view line, int x, int y,
                          Coverage& coverage) override;

    int dotsPerInch() const { return dpi_; }
    // The Qt font for a caption font, scaled by factor (2 for smoothed lines).
    QFont qtFont(const CaptionFont& font, int factor = 1) const;
    // The installed family used for a requested name.
    static QString familyFor(const QString& requested);

  private:
    int dpi_;
};

// The resolution of the primary screen, or 96 when there is no real screen.
int screenDotsPerInch();

}  // namespace glimmora
