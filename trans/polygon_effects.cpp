// Effects 77-95: the new picture revealed through unions of triangles: corner
// wedges, propeller blades, clock hands, a spinning star, diamonds. The members
// are the data of trans/polygon_members.h.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>

#include "core/blit.h"
#include "core/integer_math.h"
#include "core/region.h"
#include "trans/effect_dims.h"
#include "trans/effect_families.h"
#include "trans/effect_math.h"
#include "trans/polygon_members.h"
#include "trans/shape_reveal.h"
#include "trans/transition_context.h"

namespace glimmora {

namespace {

// Step i of a member on a picture of d.W x d.H in d.N steps.
struct PolygonStep {
    const Dims& d;
    int32_t i;
};

int32_t baseOf(Base b, int32_t centre, int32_t far) {
    return b == Base::Zero ? 0 : b == Base::Centre ? centre : far;
}

// The triangles of one step, with corners worked out from the member's data.
class StepShape {
  public:
    explicit StepShape(TriangleUnion& acc) : acc_(acc) { acc_.clear(); }

    void add(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3) {
        AddRgn(acc_, MakeTriangleRgn(x1, y1, x2, y2, x3, y3));
    }

    void add(const TriangleCorners& corners, const PolygonStep& s, int32_t X, int32_t Y) {
        int32_t x[3], y[3];
        for (int k = 0; k < 3; ++k) {
            x[k] = baseOf(corners[k].bx, s.d.W / 2, s.d.W) + corners[k].sx * X;
            y[k] = baseOf(corners[k].by, s.d.H / 2, s.d.H) + corners[k].sy * Y;
        }
        add(x[0], y[0], x[1], y[1], x[2], y[2]);
    }

  private:
    TriangleUnion& acc_;
};

// Member 9: a wedge from the centre to two points a quarter turn apart, turning
// by one radian per step and growing; both points are centred on cx in both
// coordinates, the horizontal offset scaled by H and the vertical one by W.
void chaosStar(const PolygonStep& s, StepShape& shape) {
    const int32_t cx = s.d.W / 2, cy = s.d.H / 2;
    const double i = s.i;
    const double rx = s.d.h() * s.i / s.d.N, ry = s.d.w() * s.i / s.d.N;
    const double turn = i + std::numbers::pi / 2;
    shape.add(cx, cy, Round(std::cos(i) * rx) + cx, Round(std::sin(i) * ry) + cx,
              Round(std::cos(turn) * rx) + cx, Round(std::sin(turn) * ry) + cx);
}

// Member 11: corner triangles (x, y) (x, y + a) (x + b, y) at the 7×7 grid points
// x = W·j div 6, y = H·k div 6, growing twice as fast as the other members; the
// step past the halfway mark is drawn at the size of step N + 1 and is the last.
//
// Painted row by row instead of through a region of 49 triangles: in a row,
// the triangles of one column j all start at x, and the one of the nearest grid
// row above is the widest (a triangle narrows downwards), so the row is covered
// by [x, x + width) for each j. The triangles only grow, so each step copies
// just the part of that width that the previous step did not reach.
class TriangleGrid final : public EffectStepper {
  public:
    explicit TriangleGrid(TransitionContext& t)
        : EffectStepper(StopCheck::BeforeStep), t_(t), N_(t.steps()) {
        const Rect whole{0, 0, t.W, t.H};
        copyRect(t.WorkPicture(), whole, t.OldPicture(), whole);
    }

    // Steps i = 0..N, ended early by the step past the halfway mark.
    bool step() override {
        const int32_t c = ceilDiv(N_, 2);
        if (c < i_) i_ = N_ + 1;
        const int32_t a = ceilDiv(int64_t(t_.H) * i_, 3 * int64_t(c));
        const int32_t b = ceilDiv(int64_t(t_.W) * i_, 3 * int64_t(c));
        paint(a, b);
        a_ = a;
        b_ = b;
        t_.SrcRect = t_.DstRect = Rect{0, 0, t_.W, t_.H};
        t_.DrawWork();
        return N_ >= ++i_;
    }

  private:
    // Pixels of row r (0 = the top row) of the triangle with legs a down and b
    // across: the centres left of the long side, which belongs to the outside.
    static int32_t widthAt(int64_t a, int64_t b, int64_t r) {
        if (r >= a || a <= 0 || b <= 0) return 0;
        const int64_t inside = b * (2 * a - 2 * r - 1) - a;
        return inside > 0 ? ceilDiv(inside, 2 * a) : 0;
    }

    void paint(int32_t a, int32_t b) {
        const int32_t W = t_.W, H = t_.H;
        Bitmap32& work = t_.WorkPicture();
        const Bitmap32& picture = t_.NewPicture();
        int32_t k = 0;
        for (int32_t y = 0; y < H; ++y) {
            while (k < 6 && int64_t(H) * (k + 1) / 6 <= y) ++k;
            const int32_t r = y - int32_t(int64_t(H) * k / 6);
            const int32_t from = widthAt(a_, b_, r), to = widthAt(a, b, r);
            if (to <= from) continue;
            for (int32_t j = 0; j < 6; ++j) {
                const int32_t x = int32_t(int64_t(W) * j / 6);
                const int32_t l = std::min(x + from, W), e = std::min(x + to, W);
                if (l < e)
                    std::memcpy(work.row(y) + l, picture.row(y) + l, size_t(e - l) * sizeof(Pixel));
            }
        }
    }

    TransitionContext& t_;
    const int32_t N_;
    int32_t i_ = 0;
    int32_t a_ = 0, b_ = 0;  // the previous step's legs
};

// Builds step s of member m.
void buildPolygonStep(const PolygonMember& m, const PolygonStep& s, StepShape& shape) {
    const int64_t W = s.d.W, H = s.d.H, N = s.d.N, i = s.i;
    switch (m.kind) {
        case PolygonKind::Growing: {
            const int32_t X = ceilDiv(m.scale * W * i, N), Y = ceilDiv(m.scale * H * i, N);
            for (int k = 0; k < m.triangleCount; ++k) shape.add(m.triangles[k], s, X, Y);
            return;
        }
        case PolygonKind::Clock: {
            // Quarter q while i <= (q + 1)·N/4, compared as reals.
            int q = 0;
            while (q < 3 && 4 * i > (q + 1) * N) ++q;
            const int64_t into = 4 * i - q * N;  // (i − q·N/4)·4
            shape.add(m.triangles[q], s, ceilDiv(W * into, N), ceilDiv(H * into, N));
            return;
        }
        case PolygonKind::QuarterClock: {
            const int64_t E = m.firstEdgeIsWidth ? W : H;
            const int64_t U = i * (W + H), V = (i - 1) * (W + H);
            if (ceilDiv(U, N) <= E) {
                const int32_t L = ceilDiv(U, N);
                shape.add(m.triangles[0], s, L, L);
            } else if (ceilDiv(V, N) <= E) {
                shape.add(m.triangles[1], s, 0, 0);
            } else {
                const int32_t L = ceilDiv(U - E * N, N);
                shape.add(m.triangles[2], s, L, L);
            }
            return;
        }
        case PolygonKind::ChaosStar:
            chaosStar(s, shape);
            return;
        case PolygonKind::Triangles:
            break;  // painted by TriangleGrid
    }
}

// Steps i = 0..N, each painting the union of the member's triangles.
class Polygon final : public EffectStepper {
  public:
    Polygon(TransitionContext& t, const PolygonMember& m)
        : EffectStepper(StopCheck::BeforeStep), m_(m), d_{t.W, t.H, t.steps()}, reveal_(t) {}

    bool step() override {
        StepShape shape(stepTriangles_);
        buildPolygonStep(m_, {d_, i_}, shape);
        stepTriangles_.build(region_);
        reveal_.paint(&region_);
        return d_.N >= ++i_;
    }

  private:
    const PolygonMember& m_;
    const Dims d_;
    ShapeReveal reveal_;
    TriangleUnion stepTriangles_;
    Region region_;
    int32_t i_ = 0;
};

}  // namespace

Stepper DoPolygon(TransitionContext& t, int member) {
    if (member < 1 || member > int(kPolygonMembers.size())) return nullptr;
    const PolygonMember& m = kPolygonMembers[size_t(member - 1)];
    if (m.kind == PolygonKind::Triangles) return std::make_unique<TriangleGrid>(t);
    return std::make_unique<Polygon>(t, m);
}

}  // namespace glimmora
