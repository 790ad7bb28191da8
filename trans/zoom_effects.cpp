// Effects 103-114: the new picture, or a part of it, scaled into rectangles that
// grow until they have their full size: from the centre, a corner or an edge, as
// two closing doors, or as four quarters growing from their own centres.

#include <array>

#include "trans/effect_families.h"
#include "trans/effect_math.h"
#include "trans/transition_context.h"
#include "trans/zoom_rects.h"
#include "trans/zoom_stretch.h"

namespace glimmora {

void TZoom::Init(int32_t x, int32_t y, int32_t rw, int32_t rh, int32_t steps, double dx, double dy,
                 double dr, double db, int32_t srcLeft, int32_t srcTop, int32_t srcRight,
                 int32_t srcBottom, const Bitmap32& picture) {
    X = x;
    Y = y;
    RW = rw;
    RH = rh;
    Steps = steps;
    DX = dx;
    DY = dy;
    DR = dr;
    DB = db;
    SrcLeft = srcLeft;
    SrcTop = srcTop;
    SrcRight = srcRight;
    SrcBottom = srcBottom;
    Picture = &picture;
    PicWidth = picture.width();
    PicHeight = picture.height();
}

bool TZoom::Step() {
    if (Steps <= 0) return false;
    --Steps;
    X += DX;
    Y += DY;
    RW += DR - DX;
    RH += DB - DY;
    DestRect = {Round(X), Round(Y), Round(X + RW), Round(Y + RH)};
    SrcRect = {SrcLeft, SrcTop, SrcRight, SrcBottom};
    return Steps > 0;
}

namespace {

// One zoom of a member: start rectangle, edge movements per step (in units of
// W/N and H/N) and the part of the picture it shows, all given as fractions of
// the picture so that the table holds numbers only.
struct ZoomRow {
    // Start corner: x = W·xNum div xDen (+ W div 2 when xHalf), the same for y.
    int8_t xNum, xDen, yNum, yDen;
    bool xHalf, yHalf;
    // Start size: 0 or the full width/height.
    bool fullWidth, fullHeight;
    // Edge movements: (W/N)·k / kDen for left and right, (H/N)·k / kDen for top and bottom.
    int8_t dx, dy, dr, db, kDen;
    // Source rectangle in halves of the picture: 0 = 0, 1 = W div 2 (H div 2), 2 = W (H).
    int8_t srcLeft, srcTop, srcRight, srcBottom;
};

struct ZoomMember {
    int count;
    std::array<ZoomRow, 4> zooms;
};

// Members 1..12 at index member − 1.
constexpr ZoomMember kZoomMembers[] = {
    // 1: Zoom In, from the centre.
    {1, {{{1, 2, 1, 2, false, false, false, false, -1, -1, 1, 1, 2, 0, 0, 2, 2}}}},
    // 2-5: from a corner.
    {1, {{{0, 1, 0, 1, false, false, false, false, 0, 0, 1, 1, 1, 0, 0, 2, 2}}}},
    {1, {{{1, 1, 0, 1, false, false, false, false, -1, 0, 0, 1, 1, 0, 0, 2, 2}}}},
    {1, {{{0, 1, 1, 1, false, false, false, false, 0, -1, 1, 0, 1, 0, 0, 2, 2}}}},
    {1, {{{1, 1, 1, 1, false, false, false, false, -1, -1, 0, 0, 1, 0, 0, 2, 2}}}},
    // 6-9: from an edge, keeping the full height or width.
    {1, {{{0, 1, 0, 1, false, false, false, true, 0, 0, 1, 0, 1, 0, 0, 2, 2}}}},
    {1, {{{0, 1, 0, 1, false, false, true, false, 0, 0, 0, 1, 1, 0, 0, 2, 2}}}},
    {1, {{{1, 1, 0, 1, false, false, false, true, -1, 0, 0, 0, 1, 0, 0, 2, 2}}}},
    {1, {{{0, 1, 1, 1, false, false, true, false, 0, -1, 0, 0, 1, 0, 0, 2, 2}}}},
    // 10, 11: two doors closing, each showing its own half squeezed.
    {2,
     {{{0, 1, 0, 1, false, false, false, true, 0, 0, 1, 0, 2, 0, 0, 1, 2},
       {1, 1, 0, 1, false, false, false, true, -1, 0, 0, 0, 2, 1, 0, 2, 2}}}},
    {2,
     {{{0, 1, 0, 1, false, false, true, false, 0, 0, 0, 1, 2, 0, 0, 2, 1},
       {0, 1, 1, 1, false, false, true, false, 0, -1, 0, 0, 2, 0, 1, 2, 2}}}},
    // 12: Quattro Zoom In: each quarter grows from its own centre.
    {4,
     {{{1, 4, 1, 4, false, false, false, false, -1, -1, 1, 1, 4, 0, 0, 1, 1},
       {1, 4, 1, 4, true, false, false, false, -1, -1, 1, 1, 4, 1, 0, 2, 1},
       {1, 4, 1, 4, false, true, false, false, -1, -1, 1, 1, 4, 0, 1, 1, 2},
       {1, 4, 1, 4, true, true, false, false, -1, -1, 1, 1, 4, 1, 1, 2, 2}}}},
};

int32_t halfOf(int8_t code, int32_t extent) {
    return code == 0 ? 0 : code == 1 ? extent / 2 : extent;
}

}  // namespace

void DoZoom(TransitionContext& t, int member) {
    if (member < 1 || member > int(std::size(kZoomMembers))) return;
    const ZoomMember& m = kZoomMembers[member - 1];
    const int32_t W = t.W, H = t.H, N = t.steps();
    std::array<TZoom, 4> zooms;
    for (int k = 0; k < m.count; ++k) {
        const ZoomRow& z = m.zooms[size_t(k)];
        // Edge movements: (W/k)/N as in the table, e.g. −(W/2)/N, (W/N)/2, −(W/4)/N.
        const double ux = double(W) / z.kDen / N, uy = double(H) / z.kDen / N;
        zooms[size_t(k)].Init(W * z.xNum / z.xDen + (z.xHalf ? W / 2 : 0),
                              H * z.yNum / z.yDen + (z.yHalf ? H / 2 : 0), z.fullWidth ? W : 0,
                              z.fullHeight ? H : 0, N, z.dx * ux, z.dy * uy, z.dr * ux, z.db * uy,
                              halfOf(z.srcLeft, W), halfOf(z.srcTop, H), halfOf(z.srcRight, W),
                              halfOf(z.srcBottom, H), t.NewPicture());
    }
    Bitmap32& work = t.WorkPicture();
    NearestStretch stretch;
    for (;;) {
        t.beginStep();
        bool more = false;
        for (int k = 0; k < m.count; ++k) {
            TZoom& zoom = zooms[size_t(k)];
            more = zoom.Step() || more;
            stretch.draw(work, zoom.DestRect, t.NewPicture(), zoom.SrcRect);
            t.SrcRect = t.DstRect = zoom.DestRect;
            t.DrawWork();
        }
        if (!t.endStep(more)) break;
    }
}

}  // namespace glimmora
