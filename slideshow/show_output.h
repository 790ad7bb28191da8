#pragma once
// One output (monitor) of a running show: the surface its pictures go to, its
// size in device pixels, its scale (device pixels per logical pixel: 2 on a
// screen at 200 %), and what the show composes for it at that size: its
// backdrop and its logo, grown by the scale.

#include "compose/backdrop.h"
#include "compose/logo.h"
#include "trans/surface.h"

namespace glimmora {

// What the window side tells the show about an output.
struct ShowScreen {
    Surface* surface = nullptr;
    int width = 0;  // device pixels
    int height = 0;
    double scale = 1.0;
};

struct ShowOutput {
    ShowOutput(const ShowScreen& screen, const BackdropOptions& options)
        : surface(screen.surface),
          width(screen.width),
          height(screen.height),
          scale(screen.scale),
          backdrop(options) {}

    // The output's width in logical pixels, which sets a transition's step count.
    int logicalWidth() const;

    Surface* surface;
    int width;
    int height;
    double scale;
    Backdrop backdrop;
    Logo logo;
    bool prepared = false;  // backdrop and logo are set up
};

}  // namespace glimmora
