#pragma once
// A decoded frame of GStreamer's into the show's pixel format (RGB32). The
// 4:2:0 formats nearly every decoder gives (planar I420 and YV12, NV12 with
// interleaved chroma) go through the engine's row converter, several times
// faster than GStreamer's general converter; 32-bit BGR frames are copied.

#include <gst/gst.h>

#include <QImage>

namespace glimmora {

// The formats convertVideoFrame takes, for the app sink's caps.
inline constexpr const char* kConvertibleVideoFormats = "{ I420, YV12, NV12, BGRx, BGRA }";

// Fills out (an image of the frame's size) from sample's frame; false when
// the sample holds no frame of those formats and sizes.
bool convertVideoFrame(GstSample* sample, QImage& out);

// The size of sample's frame; false when its caps say none.
bool videoFrameSize(GstSample* sample, int* width, int* height);

}  // namespace glimmora
