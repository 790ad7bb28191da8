#pragma once
// The fast paths of two gradient styles, on an edge bank (core/rasterise.h):
// the wedges (style 7) and the quadrilaterals (style 8) scanned all together
// row by row, with the scratch state they keep from call to call. Each paints
// exactly what the general painter in gradient.cpp paints, or answers false
// (having painted nothing that counts) when the picture is too large for the
// bank, and the general painter takes over.

#include <cstdint>
#include <vector>

#include "core/bitmap32.h"
#include "core/colour.h"
#include "core/fill_runs.h"
#include "core/rasterise.h"

namespace glimmora {

class GradientEdgeBankPaths {
  public:
    bool paintWedges(Bitmap32& work, PackageColour colour1, PackageColour colour2);
    bool paintQuadrilaterals(Bitmap32& work, PackageColour colour1, PackageColour colour2);

  private:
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
    std::vector<Pixel> colours_;     // per quadrilateral
    std::vector<Span> spans_;        // per quadrilateral, of the row being painted
};

}  // namespace glimmora
