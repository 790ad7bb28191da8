/*
 * Holds a set of pixels as sorted, disjoint spans in one array, with an offset table that starts
 * at the first non-empty row and tells where each row's spans begin and end. Shapes, set
 * operations and clipping pass their rows from top to bottom through one writer, which keeps the
 * storage in a single form, so equal sets compare equal. In-place operations build their result in
 * a scratch region and then exchange buffers with it. Drawing walks the rows and cuts each span to
 * the bitmaps.
 */
#include "core/region.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace glimmora {

namespace {

// The scratch region an in-place operation builds into before it swaps buffers
// with its target; after the swap it holds the target's old buffers, so both
// keep their capacity from step to step.
Region& scratchRegion() {
    // One per thread, so threads working on different regions do not share these buffers.
    thread_local Region scratch;
    return scratch;
}

// No operation gives true when both inputs are false. combine relies on this to skip rows that are
// empty in both regions and to end each sweep with its last span closed.
bool applyOp(RegionOp op, bool inA, bool inB) {
    switch (op) {
        case RegionOp::Or:
            return inA || inB;
        case RegionOp::And:
            return inA && inB;
        case RegionOp::Xor:
            return inA != inB;
        case RegionOp::Diff:
            return inA && !inB;
    }
    return false;
}

}  // namespace

// A small helper that writes rows top to bottom into a region's storage.
class RegionWriter {
  public:
    // Empties the target at once, so it must not be a region that is still to be read. Left and
    // right start inverted so that the first stored row replaces them through min and max.
    RegionWriter(std::vector<uint32_t>& rowStart, std::vector<Span>& spans, int32_t& top,
                 Rect& bounds)
        : rowStart_(rowStart), spans_(spans), top_(top), bounds_(bounds) {
        rowStart_.clear();
        spans_.clear();
        top_ = 0;
        bounds_ = {INT32_MAX, 0, INT32_MIN, 0};
    }
    void openRow(int32_t y) {
        row_ = y;
        rowFirst_ = uint32_t(spans_.size());
    }
    // Spans must come left to right; touching or overlapping spans are merged.
    void push(Span s) {
        if (s.isEmpty()) return;
        // The index test keeps merging inside the open row; without it a row's first span could be
        // joined to the last one of the row above. Pushing {0, 5} and then {5, 9} leaves {0, 9}.
        if (spans_.size() > rowFirst_ && spans_.back().right >= s.left) {
            spans_.back().right = std::max(spans_.back().right, s.right);
            return;
        }
        spans_.push_back(s);
    }
    // Rows must be closed in increasing order. An empty row stores nothing yet: a later non-empty
    // row fills the gap with repeated offsets, while empty rows at the top or bottom are left out.
    // One span in row 3 and one in row 6 give top_ 3 and offsets {0, 1, 1, 1, 2}.
    void closeRow() {
        if (spans_.size() == rowFirst_) return;
        if (rowStart_.empty()) {
            top_ = row_;
            rowStart_.push_back(rowFirst_);
            bounds_.top = row_;
        }
        while (top_ + int32_t(rowStart_.size()) - 1 < row_) rowStart_.push_back(rowFirst_);
        rowStart_.push_back(uint32_t(spans_.size()));
        bounds_.left = std::min(bounds_.left, spans_[rowFirst_].left);
        bounds_.right = std::max(bounds_.right, spans_.back().right);
        bounds_.bottom = row_ + 1;
    }
    // Must follow the last row: when nothing was stored, it replaces the inverted starting bounds
    // with an empty rectangle.
    void finish() {
        if (spans_.empty()) {
            rowStart_.clear();
            top_ = 0;
            bounds_ = {};
        }
    }

  private:
    std::vector<uint32_t>& rowStart_;
    std::vector<Span>& spans_;
    int32_t& top_;
    Rect& bounds_;
    int32_t row_ = 0;
    uint32_t rowFirst_ = 0;
};

void Region::clear() {
    rowStart_.clear();
    spans_.clear();
    top_ = 0;
    bounds_ = {};
}

void Region::setRect(const Rect& r) {
    Rect n = r;
    if (n.left > n.right) std::swap(n.left, n.right);
    if (n.top > n.bottom) std::swap(n.top, n.bottom);
    // Clipping comes before the loop because every row gets its own span, so time and storage grow
    // with the height.
    n = glimmora::intersect(n, kRegionLimit);
    RegionWriter writer(rowStart_, spans_, top_, bounds_);
    if (!n.isEmpty()) {
        for (int32_t y = n.top; y < n.bottom; ++y) {
            writer.openRow(y);
            writer.push({n.left, n.right});
            writer.closeRow();
        }
    }
    writer.finish();
}

void Region::setRoundRect(const Rect& box, int32_t ellipseWidth, int32_t ellipseHeight) {
    const RoundRectRows shape(box, ellipseWidth, ellipseHeight);
    RegionWriter writer(rowStart_, spans_, top_, bounds_);
    const int32_t y0 = std::max(shape.top(), kRegionLimit.top);
    const int32_t y1 = std::min(shape.bottom(), kRegionLimit.bottom);
    for (int32_t y = y0; y < y1; ++y) {
        const Span s = shape.row(y);
        writer.openRow(y);
        // A row wholly outside the limit gives an inverted span here, which push drops.
        writer.push({std::max(s.left, kRegionLimit.left), std::min(s.right, kRegionLimit.right)});
        writer.closeRow();
    }
    writer.finish();
}

void Region::setEllipse(const Rect& box) {
    setRoundRect(box, box.right - box.left, box.bottom - box.top);
}

void Region::setPolygon(std::span<const Point> points) {
    polygon_.setPolygon(points);
    RegionWriter writer(rowStart_, spans_, top_, bounds_);
    // The scan reports only rows that hold pixels, in increasing y; closeRow fills in the rows it
    // passes over.
    polygon_.scan(kRegionLimit.top, kRegionLimit.bottom, kRegionLimit.left, kRegionLimit.right,
                  [&](int32_t y, std::span<const Span> spans) {
                      writer.openRow(y);
                      for (const Span& s : spans) writer.push(s);
                      writer.closeRow();
                  });
    writer.finish();
}

void Region::setTriangle(Point a, Point b, Point c) {
    const Point points[3] = {a, b, c};
    setPolygon(points);
}

// The result points into spans_, so it must not be used after the region changes.
std::span<const Span> Region::row(int32_t y) const {
    const int64_t index = int64_t(y) - top_;
    // The table has one entry more than there are rows, hence the test on index + 1. With five
    // offsets from row 3, row 6 is the last valid one; an empty table has no valid row.
    if (index < 0 || index + 1 >= int64_t(rowStart_.size())) return {};
    return {spans_.data() + rowStart_[size_t(index)], spans_.data() + rowStart_[size_t(index) + 1]};
}

bool Region::contains(int32_t x, int32_t y) const {
    for (const Span& s : row(y))
        if (x >= s.left && x < s.right) return true;
    return false;
}

int64_t Region::area() const {
    int64_t total = 0;
    for (const Span& s : spans_) total += s.right - s.left;
    return total;
}

bool Region::operator==(const Region& other) const {
    // bounds_ is left out because it follows from the rows and spans.
    return top_ == other.top_ && rowStart_ == other.rowStart_ && spans_ == other.spans_;
}

void Region::swap(Region& other) noexcept {
    std::swap(top_, other.top_);
    rowStart_.swap(other.rowStart_);
    spans_.swap(other.spans_);
    std::swap(bounds_, other.bounds_);
}

// out must be neither a nor b, since the writer empties it before they are read.
void Region::combine(Region& out, const Region& a, const Region& b, RegionOp op) {
    RegionWriter writer(out.rowStart_, out.spans_, out.top_, out.bounds_);
    int32_t y0, y1;
    if (op == RegionOp::And) {
        y0 = std::max(a.bounds_.top, b.bounds_.top);
        y1 = std::min(a.bounds_.bottom, b.bounds_.bottom);
    } else if (op == RegionOp::Diff) {
        y0 = a.bounds_.top;
        y1 = a.bounds_.bottom;
    } else if (a.isEmpty() || b.isEmpty()) {
        // An empty region's bounds are zeros; including them would stretch the loop to row 0 for a
        // region that lies far from it.
        const Region& only = a.isEmpty() ? b : a;
        y0 = only.bounds_.top;
        y1 = only.bounds_.bottom;
    } else {
        y0 = std::min(a.bounds_.top, b.bounds_.top);
        y1 = std::max(a.bounds_.bottom, b.bounds_.bottom);
    }
    for (int32_t y = y0; y < y1; ++y) {
        const std::span<const Span> ra = a.row(y);
        const std::span<const Span> rb = b.row(y);
        if (ra.empty() && rb.empty()) continue;
        writer.openRow(y);
        if (rb.empty() || ra.empty()) {
            // One side is empty in this row: the result is one side or nothing.
            const bool keepA = !ra.empty() && op != RegionOp::And;
            const bool keepB = !rb.empty() && (op == RegionOp::Or || op == RegionOp::Xor);
            for (const Span& s : keepA ? ra : keepB ? rb : std::span<const Span>{}) writer.push(s);
        } else {
            // Sweep the boundaries of both rows left to right, toggling membership.
            const size_t na = ra.size() * 2, nb = rb.size() * 2;
            // i and j count boundaries, not spans: even ones are left edges, odd ones right edges.
            // A side that has run out reports INT32_MAX, leaving the other to supply the next x.
            size_t i = 0, j = 0;
            bool inA = false, inB = false, in = false;
            int32_t start = 0;
            while (i < na || j < nb) {
                const int32_t xa = i < na ? (i & 1 ? ra[i / 2].right : ra[i / 2].left) : INT32_MAX;
                const int32_t xb = j < nb ? (j & 1 ? rb[j / 2].right : rb[j / 2].left) : INT32_MAX;
                const int32_t x = std::min(xa, xb);
                if (xa == x) {
                    inA = !inA;
                    ++i;
                }
                if (xb == x) {
                    inB = !inB;
                    ++j;
                }
                // Evaluated only after both sides have toggled at x, so a shared edge causes no
                // false change. Xor of {0, 10} and {5, 15} turns on at 0, off at 5, on at 10 and
                // off at 15, giving {0, 5} and {10, 15}.
                const bool now = applyOp(op, inA, inB);
                if (now == in) continue;
                if (now)
                    start = x;
                else
                    writer.push({start, x});
                in = now;
            }
        }
        writer.closeRow();
    }
    writer.finish();
}

void Region::combineWith(const Region& other, RegionOp op) {
    Region& scratch = scratchRegion();
    if (&other == &scratch || &other == this) {
        // Combining with itself (or the scratch): work on a copy.
        const Region copy = other;
        combine(scratch, *this, copy, op);
    } else {
        combine(scratch, *this, other, op);
    }
    swap(scratch);
}

void Region::intersect(const Rect& r) {
    Region& scratch = scratchRegion();
    RegionWriter writer(scratch.rowStart_, scratch.spans_, scratch.top_, scratch.bounds_);
    if (!r.isEmpty()) {
        const int32_t y0 = std::max(bounds_.top, r.top);
        const int32_t y1 = std::min(bounds_.bottom, r.bottom);
        for (int32_t y = y0; y < y1; ++y) {
            writer.openRow(y);
            for (const Span& s : row(y)) {
                if (s.right <= r.left) continue;
                // Spans are sorted, so the first one at or past the right edge ends the row.
                if (s.left >= r.right) break;
                writer.push({std::max(s.left, r.left), std::min(s.right, r.right)});
            }
            writer.closeRow();
        }
    }
    writer.finish();
    swap(scratch);
}

void Region::translate(int32_t dx, int32_t dy) {
    // Returning early keeps top_ at 0 for empty regions, which equality depends on.
    if (isEmpty()) return;
    // The offsets in rowStart_ are relative to top_, so they stay valid. Nothing is clipped to
    // kRegionLimit here, and the shifted coordinates must fit in 32 bits.
    top_ += dy;
    for (Span& s : spans_) {
        s.left += dx;
        s.right += dx;
    }
    bounds_ = bounds_.translated(dx, dy);
}

// --- Drawing through regions ---------------------------------------------------

void fillRegion(Bitmap32& bitmap, const Region& region, Pixel colour) {
    // Limits the rows only; each span is cut to the bitmap's width below. Pixels are overwritten,
    // alpha included, not blended.
    const Rect area = glimmora::intersect(region.bounds(), bitmap.bounds());
    if (area.isEmpty()) return;
    for (int32_t y = area.top; y < area.bottom; ++y) {
        Pixel* line = bitmap.row(y);
        for (const Span& s : region.row(y)) {
            const int32_t l = std::max(s.left, 0), r = std::min(s.right, bitmap.width());
            if (l < r) std::fill(line + l, line + r, colour);
        }
    }
}

void copyThroughRegion(Bitmap32& dst, const Bitmap32& src, const Region& region) {
    // Source and destination share coordinates: pixel (x, y) goes to (x, y), so the area must lie
    // in both bitmaps.
    const Rect area =
        glimmora::intersect(glimmora::intersect(region.bounds(), dst.bounds()), src.bounds());
    if (area.isEmpty()) return;
    for (int32_t y = area.top; y < area.bottom; ++y) {
        Pixel* to = dst.row(y);
        const Pixel* from = src.row(y);
        for (const Span& s : region.row(y)) {
            const int32_t l = std::max(s.left, area.left), r = std::min(s.right, area.right);
            // memcpy requires that the two rows do not overlap in memory.
            if (l < r) std::memcpy(to + l, from + l, size_t(r - l) * sizeof(Pixel));
        }
    }
}

}  // namespace glimmora
