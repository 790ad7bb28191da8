#pragma once
// A playing clip's frame as an image to paint. 4:2:0 frames, the form nearly
// every decoder gives (planar, or with interleaved chroma), are converted here
// into the same image every frame, at a fraction of the cost of Qt's general
// conversion; other formats go through that.

#include <QImage>
#include <QVideoFrame>

namespace glimmora {

// The frame as an RGB32 image; buffer keeps the pixels between frames (the
// result shares them, so drop it before the next frame).
QImage videoFrameImage(const QVideoFrame& frame, QImage& buffer);

}  // namespace glimmora
