#pragma once
// The desktop picture on Qt: a grab of the primary screen. There is none on the
// offscreen platform or where the desktop does not allow grabbing (most Wayland
// compositors); the backdrop then stands in.

#include "compose/desktop_capture.h"

namespace glimmora {

class QtDesktopCapture final : public DesktopCapture {
  public:
    bool capture(Bitmap32& canvas) override;
};

}  // namespace glimmora
