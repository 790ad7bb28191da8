#include "trans/shape_reveal.h"

#include "core/blit.h"
#include "trans/trans_thread.h"

namespace glimmora {

ShapeReveal::ShapeReveal(TTransThread& t) : t_(t) {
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

void MakeTriangleRgn(Region& into, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3,
                     int32_t y3) {
    const Point outline[] = {{x1, y1}, {x2, y2}, {x3, y3}, {x1, y1}};
    into.setPolygon(outline);
}

}  // namespace glimmora
