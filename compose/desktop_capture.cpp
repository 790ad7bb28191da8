/*
 * Answers false without a capture object, otherwise what its capture returns.
 */
#include "compose/desktop_capture.h"

namespace glimmora {

bool CaptureDesktop(DesktopCapture* capture, Bitmap32& canvas) {
    return capture != nullptr && capture->capture(canvas);
}

}  // namespace glimmora
