#pragma once
// The members of DoPolygon (effects 77-95) as data. Every shape is a union of
// triangles whose corners are
//     x = base(bx) + sx·X,   y = base(by) + sy·Y
// with base 0, the centre (W div 2, H div 2) or the far edge (W, H), signs
// −1, 0, +1, and X, Y the lengths the member's kind works out for step i.

#include <array>
#include <cstdint>

namespace glimmora {

enum class Base : int8_t { Zero, Centre, Far };

struct TrianglePoint {
    Base bx;
    int8_t sx;
    Base by;
    int8_t sy;
};

using TriangleCorners = std::array<TrianglePoint, 3>;

enum class PolygonKind : int8_t {
    // Every triangle, united in order; X = Ceil(scale·W·i/N), Y = Ceil(scale·H·i/N).
    Growing,
    // One triangle per quarter of the run (i ≤ N/4, ≤ N/2, ≤ 3N/4, else); in
    // quarter q, X = Ceil(W·(i − q·N/4)·4/N) and Y likewise with H.
    Clock,
    // A hand anchored in a corner: triangle 0 while Ceil(U/N) ≤ E (X = Y =
    // Ceil(U/N)), triangle 1 (the whole half) for the one step in which the point
    // passes the far corner, then triangle 2 (X = Y = Ceil(U/N − E)); U = i·(W+H),
    // E = W or H, the first edge the point travels along.
    QuarterClock,
    // A wedge turning by one radian per step (worked out in code).
    ChaosStar,
    // Small corner triangles on a 7×7 grid, done halfway (worked out in code).
    Triangles,
};

struct PolygonMember {
    PolygonKind kind = PolygonKind::Growing;
    int8_t scale = 1;               // Growing: 1 or 2
    bool firstEdgeIsWidth = false;  // QuarterClock: E = W (else H)
    int8_t triangleCount = 0;
    std::array<TriangleCorners, 4> triangles{};
};

namespace polygon_points {
constexpr Base Z = Base::Zero, C = Base::Centre, F = Base::Far;
constexpr TrianglePoint p(Base bx, int sx, Base by, int sy) {
    return {bx, int8_t(sx), by, int8_t(sy)};
}
// Fixed points.
constexpr TrianglePoint TL = p(Z, 0, Z, 0), TR = p(F, 0, Z, 0), BR = p(F, 0, F, 0),
                        BL = p(Z, 0, F, 0), Mid = p(C, 0, C, 0);
}  // namespace polygon_points

// Members 1..19 at index member − 1.
inline constexpr std::array<PolygonMember, 19> kPolygonMembers = [] {
    using namespace polygon_points;
    using K = PolygonKind;
    return std::array<PolygonMember, 19>{{
        // 1-4: Diagonal Unfold from one corner: a corner wedge with legs 2P/N and 2Q/N.
        {.kind = K::Growing,
         .scale = 2,
         .triangleCount = 1,
         .triangles = {{{TL, p(Z, 0, Z, 1), p(Z, 1, Z, 0)}}}},
        {.kind = K::Growing,
         .scale = 2,
         .triangleCount = 1,
         .triangles = {{{TR, p(F, 0, Z, 1), p(F, -1, Z, 0)}}}},
        {.kind = K::Growing,
         .scale = 2,
         .triangleCount = 1,
         .triangles = {{{BR, p(F, 0, F, -1), p(F, -1, F, 0)}}}},
        {.kind = K::Growing,
         .scale = 2,
         .triangleCount = 1,
         .triangles = {{{BL, p(Z, 0, F, -1), p(Z, 1, F, 0)}}}},
        // 5, 6: Propeller: four blades from the corners to the centre.
        {.kind = K::Growing,
         .triangleCount = 4,
         .triangles = {{{TL, Mid, p(Z, 1, Z, 0)},
                        {BL, Mid, p(Z, 0, F, -1)},
                        {BR, Mid, p(F, -1, F, 0)},
                        {TR, Mid, p(F, 0, Z, 1)}}}},
        {.kind = K::Growing,
         .triangleCount = 4,
         .triangles = {{{TR, Mid, p(F, -1, Z, 0)},
                        {TL, Mid, p(Z, 0, Z, 1)},
                        {BL, Mid, p(Z, 1, F, 0)},
                        {BR, Mid, p(F, 0, F, -1)}}}},
        // 7, 8: Clock: a hand from the centre sweeping one side per quarter.
        {.kind = K::Clock,
         .triangleCount = 4,
         .triangles = {{{TL, Mid, p(Z, 1, Z, 0)},
                        {TR, Mid, p(F, 0, Z, 1)},
                        {BR, Mid, p(F, -1, F, 0)},
                        {BL, Mid, p(Z, 0, F, -1)}}}},
        {.kind = K::Clock,
         .triangleCount = 4,
         .triangles = {{{TL, Mid, p(Z, 0, Z, 1)},
                        {BL, Mid, p(Z, 1, F, 0)},
                        {BR, Mid, p(F, 0, F, -1)},
                        {TR, Mid, p(F, -1, Z, 0)}}}},
        // 9: Chaos Star.
        {.kind = K::ChaosStar},
        // 10: Window Washer: two wedges from opposite sides meeting on the diagonal.
        {.kind = K::Growing,
         .triangleCount = 2,
         .triangles = {{{TL, BL, p(Z, 1, F, -1)}, {BR, TR, p(F, -1, Z, 1)}}}},
        // 11: Triangles.
        {.kind = K::Triangles},
        // 12-15: Quarter Clock: a hand anchored in a corner.
        {.kind = K::QuarterClock,
         .firstEdgeIsWidth = true,
         .triangleCount = 3,
         .triangles = {{{TL, BL, p(Z, 1, Z, 0)}, {TL, BL, TR}, {TR, BL, p(F, 0, Z, 1)}}}},
        {.kind = K::QuarterClock,
         .triangleCount = 3,
         .triangles = {{{BR, BL, p(F, 0, F, -1)}, {BL, BR, TR}, {TR, BL, p(F, -1, Z, 0)}}}},
        {.kind = K::QuarterClock,
         .firstEdgeIsWidth = true,
         .triangleCount = 3,
         .triangles = {{{BR, TR, p(F, -1, F, 0)}, {BR, TR, BL}, {BL, TR, p(Z, 0, F, -1)}}}},
        {.kind = K::QuarterClock,
         .triangleCount = 3,
         .triangles = {{{TL, TR, p(Z, 0, Z, 1)}, {TR, TL, BL}, {BL, TR, p(Z, 1, F, 0)}}}},
        // 16: Diamond In: wedges growing from all four corners.
        {.kind = K::Growing,
         .triangleCount = 4,
         .triangles = {{{TL, p(Z, 0, Z, 1), p(Z, 1, Z, 0)},
                        {TR, p(F, 0, Z, 1), p(F, -1, Z, 0)},
                        {BR, p(F, 0, F, -1), p(F, -1, F, 0)},
                        {BL, p(Z, 0, F, -1), p(Z, 1, F, 0)}}}},
        // 17: Diamond Out: four wedges growing from the centre.
        {.kind = K::Growing,
         .triangleCount = 4,
         .triangles = {{{Mid, p(C, 0, C, -1), p(C, -1, C, 0)},
                        {Mid, p(C, 0, C, -1), p(C, 1, C, 0)},
                        {Mid, p(C, 0, C, 1), p(C, 1, C, 0)},
                        {Mid, p(C, 0, C, 1), p(C, -1, C, 0)}}}},
        // 18, 19: Diagonal Unfold from two opposite corners.
        {.kind = K::Growing,
         .triangleCount = 2,
         .triangles = {{{TL, p(Z, 0, Z, 1), p(Z, 1, Z, 0)}, {BR, p(F, 0, F, -1), p(F, -1, F, 0)}}}},
        {.kind = K::Growing,
         .triangleCount = 2,
         .triangles = {{{TR, p(F, 0, Z, 1), p(F, -1, Z, 0)}, {BL, p(Z, 0, F, -1), p(Z, 1, F, 0)}}}},
    }};
}();

}  // namespace glimmora
