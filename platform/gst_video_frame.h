#pragma once
// GstVideoFrameImage: one decoded frame of a clip as the app sink gave it, in
// the show's pixel format (32 bits a pixel, blue first, the form of RGB32
// images), mapped for reading for as long as the object lives.

#include <gst/gst.h>
#include <gst/video/video.h>

#include <QImage>

namespace glimmora {

class GstVideoFrameImage {
  public:
    // Takes over the reference to sample; a sample that cannot be mapped
    // gives a null image.
    explicit GstVideoFrameImage(GstSample* sample);
    ~GstVideoFrameImage();
    GstVideoFrameImage(const GstVideoFrameImage&) = delete;
    GstVideoFrameImage& operator=(const GstVideoFrameImage&) = delete;

    // The frame's pixels, not copied: valid while this object lives.
    const QImage& image() const { return image_; }

  private:
    GstSample* sample_;
    GstVideoFrame frame_{};
    bool mapped_ = false;
    QImage image_;
};

}  // namespace glimmora
