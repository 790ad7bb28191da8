// Effects 77-95: the new picture revealed through unions of triangles: corner
// wedges, propeller blades, clock hands, a spinning star, diamonds. The members
// are the data of trans/polygon_members.h.

#include <cmath>
#include <numbers>

#include "core/region.h"
#include "trans/effect_families.h"
#include "trans/effect_math.h"
#include "trans/exact_ceil.h"
#include "trans/polygon_members.h"
#include "trans/shape_reveal.h"
#include "trans/trans_thread.h"

namespace glimmora {

namespace {

struct PolygonStep {
    int32_t W, H, N;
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

    void add(const TriangleSpec& spec, const PolygonStep& s, int32_t X, int32_t Y) {
        int32_t x[3], y[3];
        for (int k = 0; k < 3; ++k) {
            x[k] = baseOf(spec[k].bx, s.W / 2, s.W) + spec[k].sx * X;
            y[k] = baseOf(spec[k].by, s.H / 2, s.H) + spec[k].sy * Y;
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
    const int32_t cx = s.W / 2, cy = s.H / 2;
    const double i = s.i;
    const double rx = double(s.H) * s.i / s.N, ry = double(s.W) * s.i / s.N;
    const double turn = i + std::numbers::pi / 2;
    shape.add(cx, cy, Round(std::cos(i) * rx) + cx, Round(std::sin(i) * ry) + cx,
              Round(std::cos(turn) * rx) + cx, Round(std::sin(turn) * ry) + cx);
}

// Member 11: corner triangles on a 7×7 grid, growing twice as fast as the other
// members; the step past the halfway mark is drawn at the size of step N + 1 and
// is the last. Returns the step index the loop goes on from.
int32_t triangles(PolygonStep s, StepShape& shape) {
    const int32_t c = CeilDiv(s.N, 2);
    if (c < s.i) s.i = s.N + 1;
    const int32_t a = CeilDiv(int64_t(s.H) * s.i, 3 * int64_t(c));
    const int32_t b = CeilDiv(int64_t(s.W) * s.i, 3 * int64_t(c));
    shape.add(0, 0, 0, a, b, 0);
    for (int32_t j = 0; j <= 6; ++j)
        for (int32_t k = 0; k <= 6; ++k) {
            const int32_t x = s.W * j / 6, y = s.H * k / 6;
            shape.add(x, y, x, y + a, x + b, y);
        }
    return s.i;
}

// Builds step s of member m; returns the step index the loop goes on from.
int32_t buildPolygonStep(const PolygonMember& m, const PolygonStep& s, StepShape& shape) {
    const int64_t W = s.W, H = s.H, N = s.N, i = s.i;
    switch (m.kind) {
        case PolygonKind::Growing: {
            const int32_t X = CeilDiv(m.scale * W * i, N), Y = CeilDiv(m.scale * H * i, N);
            for (int k = 0; k < m.triangleCount; ++k) shape.add(m.triangles[k], s, X, Y);
            return s.i;
        }
        case PolygonKind::Clock: {
            // Quarter q while i <= (q + 1)·N/4, compared as reals.
            int q = 0;
            while (q < 3 && 4 * i > (q + 1) * N) ++q;
            const int64_t into = 4 * i - q * N;  // (i − q·N/4)·4
            shape.add(m.triangles[q], s, CeilDiv(W * into, N), CeilDiv(H * into, N));
            return s.i;
        }
        case PolygonKind::QuarterClock: {
            const int64_t E = m.firstEdgeIsWidth ? W : H;
            const int64_t U = i * (W + H), V = (i - 1) * (W + H);
            if (CeilDiv(U, N) <= E) {
                const int32_t L = CeilDiv(U, N);
                shape.add(m.triangles[0], s, L, L);
            } else if (CeilDiv(V, N) <= E) {
                shape.add(m.triangles[1], s, 0, 0);
            } else {
                const int32_t L = CeilDiv(U - E * N, N);
                shape.add(m.triangles[2], s, L, L);
            }
            return s.i;
        }
        case PolygonKind::ChaosStar:
            chaosStar(s, shape);
            return s.i;
        case PolygonKind::Triangles:
            return triangles(s, shape);
    }
    return s.i;
}

}  // namespace

void DoPolygon(TTransThread& t, int member) {
    if (member < 1 || member > int(kPolygonMembers.size())) return;
    const PolygonMember& m = kPolygonMembers[size_t(member - 1)];
    const int32_t N = t.Steps();
    ShapeReveal reveal(t);
    TriangleUnion stepTriangles;
    Region region;
    for (int32_t i = 0; N >= i && !t.StopRequested(); ++i) {
        t.BeginStep();
        StepShape shape(stepTriangles);
        i = buildPolygonStep(m, {t.W, t.H, N, i}, shape);
        stepTriangles.build(region);
        reveal.paint(&region);
        t.EndStepAndWait();
    }
}

}  // namespace glimmora
