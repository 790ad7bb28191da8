#include "trans/shape_reveal.h"

#include "core/blit.h"
#include "trans/transition_context.h"

namespace glimmora {

ShapeReveal::ShapeReveal(TransitionContext& t) : t_(t) {
    const Rect whole{0, 0, t.W, t.H};
    copyRect(t.WorkPicture(), whole, t.OldPicture(), whole);
}

void ShapeReveal::paint(const Region* region) {
    if (region) {
        Region::combine(fresh_, *region, previous_, RegionOp::Diff);
        copyThroughRegion(t_.WorkPicture(), t_.NewPicture(), fresh_);
        previous_ = *region;
    }
    t_.SrcRect = t_.DstRect = Rect{0, 0, t_.W, t_.H};
    t_.DrawWork();
}

void TriangleUnion::build(Region& region) {
    outline_.clear();
    for (const Triangle& t : triangles_) {
        const int64_t turn =
            int64_t(t.b.x - t.a.x) * (t.c.y - t.a.y) - int64_t(t.b.y - t.a.y) * (t.c.x - t.a.x);
        if (turn == 0) continue;  // no area
        outline_.push_back(t.a);
        if (turn > 0) {
            outline_.push_back(t.b);
            outline_.push_back(t.c);
        } else {
            outline_.push_back(t.c);
            outline_.push_back(t.b);
        }
        outline_.push_back(t.a);
    }
    // Back along the chain of first corners, so the links between the triangles
    // are walked once each way; closing the outline ends the way back.
    const size_t count = outline_.size() / 4;
    for (size_t k = count; k-- > 1;) outline_.push_back(outline_[(k - 1) * 4]);
    if (outline_.empty())
        region.clear();
    else
        region.setPolygon(outline_);
}

}  // namespace glimmora
