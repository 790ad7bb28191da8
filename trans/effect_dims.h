#pragma once
// W, H and N as every member table writes them: W and H the picture's size, N
// the step count. Integer operators on W, H and N are the tables' "div"
// (truncating); w(), h() and n() are the same values as reals, for the tables'
// real divisions, so that a row such as (0, 0, cw, H, N, W/N, 0) reads
// {.rw = d.cw(), .rh = d.H, .steps = d.N, .dx = d.w() / d.N}.

#include <cstdint>

#include "core/integer_math.h"

namespace glimmora {

struct Dims {
    int32_t W, H, N;

    double w() const { return W; }
    double h() const { return H; }
    double n() const { return N; }
    int32_t cw() const { return ceilDiv(W, N); }  // Ceil(W/N)
    int32_t ch() const { return ceilDiv(H, N); }  // Ceil(H/N)
};

}  // namespace glimmora
