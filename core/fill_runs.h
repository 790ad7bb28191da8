#pragma once
// A row painted as consecutive runs of one colour each, for painters whose
// shapes tile a row from left to right (the gradient's wedges and nested
// quadrilaterals put hundreds of runs of a few pixels each in every row). Each
// run is written with whole blocks of eight pixels from its start, which may
// reach past its end: the runs after it start there and write over the excess,
// so a run of up to eight pixels costs a single store.

#include <cstddef>
#include <cstdint>

#include "core/pixel.h"

namespace glimmora {

// The pixels from where the run before ended (or where the row starts) up to end.
struct ColourRun {
    int32_t end;
    Pixel colour;
};

// Paints line[start, runs[count - 1].end): run k covers [runs[k - 1].end, runs[k].end)
// and run 0 starts at start. Ends must not decrease and none may be below start;
// a run that ends where the one before ended is empty. Nothing outside
// [start, runs[count - 1].end) is written; no runs paint nothing.
void fillRuns(Pixel* line, int32_t start, const ColourRun* runs, size_t count);

}  // namespace glimmora
