#pragma once
// The backdrop: the screen-sized picture every item is composed over. A
// two-colour gradient or a picture of the desktop, with the package's optional
// backdrop picture on top. Built once when the show starts and, when the package
// asks for it, repainted (with new random colours and style) before every item.

#include <optional>

#include "compose/desktop_capture.h"
#include "compose/gradient.h"
#include "core/bitmap32.h"
#include "core/colour.h"
#include "core/random.h"
#include "package/format.h"

namespace glimmora {

// The package's backdrop fields.
struct BackdropOptions {
    PackageColour colour1 = 0;
    PackageColour colour2 = 0;
    int gradientStyle = 1;
    int placement = 0;  // 0 tile, 1 fit, other centre
    bool desktopBackdrop = false;
    bool randomColors = false;
    bool randomStyle = false;
    bool renewPerPicture = false;

    static BackdropOptions fromHeader(const PackageHeader& header);
};

class Backdrop {
  public:
    explicit Backdrop(const BackdropOptions& options) : options_(options) {}

    // Set-up: random colours and style when asked for, the backdrop sized to
    // width x height and painted (a desktop picture when asked for and one can be
    // had, the gradient otherwise), then picture (when given) drawn on it and kept
    // for renewals.
    void setUp(int width, int height, Random& random, DesktopCapture* desktop,
               std::optional<Bitmap32> picture);

    // Renewal before an item: only with renewPerPicture and without the desktop
    // backdrop; new random colours and style when asked for (the window colour
    // stays), the gradient repainted, the kept picture drawn again. True when it
    // repainted.
    bool renew(Random& random);

    const Bitmap32& bitmap() const { return bitmap_; }
    PackageColour colour1() const { return colour1_; }
    PackageColour colour2() const { return colour2_; }
    int gradientStyle() const { return style_; }
    // The main window's own colour: colour 1 as it was after set-up.
    PackageColour windowColour() const { return windowColour_; }
    const std::optional<Bitmap32>& picture() const { return picture_; }

  private:
    void paint();
    static PackageColour randomColour(Random& random);

    BackdropOptions options_;
    PackageColour colour1_ = 0, colour2_ = 0, windowColour_ = 0;
    int style_ = 1;
    Bitmap32 bitmap_;
    std::optional<Bitmap32> picture_;
    Bitmap32 scratch_;
    GradientPainter painter_;
};

}  // namespace glimmora
