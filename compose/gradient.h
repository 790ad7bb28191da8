#pragma once
// The gradient painter: fills a rectangle with a two-colour gradient in one of
// eight styles, each made of a fixed number of flat-coloured steps (bands,
// rectangles, ellipses, triangles, quadrilaterals) whose colour moves from the
// first colour to the second in equal integer steps. Steps are painted later
// over earlier onto a private bitmap, which is then copied onto the canvas in
// one piece, so a visible canvas never shows a half-painted gradient.
//
// Styles: 1 horizontal bands (colour 1 at the top), 2 vertical bands (colour 1
// at the left), 3 concentric ellipses (colour 2 in the centre), 4 concentric
// rectangles (colour 2 in the centre), 5 rows mirrored about the middle row,
// 6 columns mirrored about the middle column, 7 four wedges from the centre
// sweeping along the edges, 8 a quadrilateral shrinking onto the rising
// diagonal. Any other style value paints colour 1 flat.
//
// Ellipses, triangles and quadrilaterals cover the pixels core/rasterise.h
// describes. Painting is exact but not literal: where steps are nested, each
// pixel is written once, with the colour of the last step that covers it.

#include <cstdint>
#include <vector>

#include "compose/gradient_edge_bank.h"
#include "core/bitmap32.h"
#include "core/colour.h"
#include "core/fill_runs.h"
#include "core/integer_math.h"
#include "core/rasterise.h"

namespace glimmora {

// The colour of step i of denominator steps between colour1 and colour2 (only
// their low three bytes count): each byte moves by MulDiv(i, difference,
// denominator), modulo 256, as an opaque pixel. Step 0 is colour 1 and step
// denominator is colour 2; a denominator of 0 gives colour 1.
Pixel gradientStepColour(PackageColour colour1, PackageColour colour2, int32_t i,
                         int32_t denominator);

// The styles by the numbers a package stores.
enum class GradientStyle : int32_t {
    Flat = 0,  // colour 1 alone: what any number outside 1 to 8 paints
    HorizontalBands = 1,
    VerticalBands = 2,
    Ellipses = 3,
    Rectangles = 4,
    MirroredRows = 5,
    MirroredColumns = 6,
    Wedges = 7,
    Quadrilaterals = 8,
};

// The style a package's number names; Flat for any other number.
GradientStyle gradientStyleOf(int32_t number);

// The general painters' scratch storage, kept from call to call.
struct GradientScratch {
    std::vector<Pixel> colours;
    std::vector<RoundRectRows> ellipses;
    std::vector<Rect> rectangles;
    std::vector<Span> band;  // per step, per row of a band of rows
    PolygonRasteriser polygon;
};

class GradientPainter {
  public:
    // Fills (0, 0, r.right, r.bottom) of canvas (clipped to it) with the gradient.
    // The private bitmap and all scratch storage are kept for the next call. When
    // the canvas has exactly that size, its buffer and the private bitmap's are
    // exchanged rather than copied (so canvas.bits() changes).
    void paint(Bitmap32& canvas, GradientStyle style, PackageColour colour1, PackageColour colour2,
               const Rect& r);

  private:
    Bitmap32 work_;
    GradientScratch scratch_;
    GradientEdgeBankPaths bank_;  // the wedges' and quadrilaterals' fast paths
};

// One-off painting with a painter of its own, the style by its package number.
void PaintGradient(Bitmap32& canvas, int style, PackageColour colour1, PackageColour colour2,
                   const Rect& r);

}  // namespace glimmora
