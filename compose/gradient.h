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
Pixel GradientStepColour(PackageColour colour1, PackageColour colour2, int32_t i,
                         int32_t denominator);

class GradientPainter {
  public:
    // Fills (0, 0, r.right, r.bottom) of canvas (clipped to it) with the gradient.
    // The private bitmap and all scratch storage are kept for the next call. When
    // the canvas has exactly that size, its buffer and the private bitmap's are
    // exchanged rather than copied (so canvas.bits() changes).
    void paint(Bitmap32& canvas, int style, PackageColour colour1, PackageColour colour2,
               const Rect& r);

  private:
    void paintBands(bool vertical);
    void paintEllipses();
    void paintRectangles();
    void paintMirrored(bool columns);
    void paintWedges();
    bool paintWedgesFromBank();
    void paintQuadrilaterals();
    bool paintQuadrilateralsFromBank();
    Pixel stepColour(int32_t i, int32_t denominator) const;

    Bitmap32 work_;
    PackageColour colour1_ = 0, colour2_ = 0;
    std::vector<Pixel> colours_;
    std::vector<RoundRectRows> ellipses_;
    std::vector<Rect> rectangles_;
    std::vector<Span> band_;  // per step, per row of a band of rows
    PolygonRasteriser polygon_;
    EdgeBank edges_;
    EdgeBank lowerEdges_;  // the wedges' edges below the centre
    struct Triangle {
        int32_t top, middle, bottom;         // rows of its vertices, top to bottom
        int longEdge, upperEdge, lowerEdge;  // slots of ends_
        Pixel colour;
    };
    std::vector<Triangle> triangles_;  // in painting order
    // The wedges that reach above the centre, in the order they meet a row there
    // from left to right, and those that reach below it, likewise.
    std::vector<Triangle> upperWedges_, lowerWedges_;
    std::vector<int> rayEdges_;  // per point of the outline: its edge from the centre
    // A row's edge crossings: the edge bank's, then those of edges whose crossing
    // never changes (vertical ones, and horizontal ones that no row crosses).
    std::vector<int32_t> ends_;
    std::vector<int32_t> constantEnds_;
    std::vector<ColourRun> runs_, rightRuns_;
    std::vector<int32_t> turnRows_;  // per quadrilateral: where each side changes edge
};

// One-off painting with a painter of its own.
void PaintGradient(Bitmap32& canvas, int style, PackageColour colour1, PackageColour colour2,
                   const Rect& r);

}  // namespace glimmora
