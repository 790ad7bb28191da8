#pragma once
// A picture of the desktop as it was before the show covered it: the backdrop
// of a package that asks for one, and what a run started from the desktop shows
// first. The platform provides it; the engine only asks for it.

#include "core/bitmap32.h"

namespace glimmora {

class DesktopCapture {
  public:
    virtual ~DesktopCapture() = default;
    // Copies the desktop's rectangle (0, 0, screen width, screen height) onto canvas
    // at (0, 0), pixel for pixel and clipped to canvas, every pixel opaque. False
    // (canvas unchanged) when no picture of the desktop can be had.
    virtual bool capture(Bitmap32& canvas) = 0;
};

// CaptureDesktop: the desktop onto canvas through capture; false, and canvas left
// as it is, when there is no capture or it fails.
bool CaptureDesktop(DesktopCapture* capture, Bitmap32& canvas);

}  // namespace glimmora
