/*
 * Wraps the pixels of a mapped sample in a QImage without copying them, so sample, mapping and
 * image must end in the reverse order of their making.
 */
#include "platform/gst_video_frame.h"

namespace glimmora {

GstVideoFrameImage::GstVideoFrameImage(GstSample* sample) : sample_(sample) {
    GstCaps* caps = sample_ ? gst_sample_get_caps(sample_) : nullptr;
    GstBuffer* buffer = sample_ ? gst_sample_get_buffer(sample_) : nullptr;
    GstVideoInfo info;
    // On any early return the sample is still held for the destructor, while image_ stays null and
    // mapped_ false.
    if (!caps || !buffer || !gst_video_info_from_caps(&info, caps)) return;
    const GstVideoFormat format = GST_VIDEO_INFO_FORMAT(&info);
    if (format != GST_VIDEO_FORMAT_BGRx && format != GST_VIDEO_FORMAT_BGRA) return;
    if (!gst_video_frame_map(&frame_, &info, buffer, GST_MAP_READ)) return;
    mapped_ = true;
    image_ = QImage(static_cast<const uchar*>(GST_VIDEO_FRAME_PLANE_DATA(&frame_, 0)),
                    GST_VIDEO_FRAME_WIDTH(&frame_), GST_VIDEO_FRAME_HEIGHT(&frame_),
                    GST_VIDEO_FRAME_PLANE_STRIDE(&frame_, 0), QImage::Format_RGB32);
}

GstVideoFrameImage::~GstVideoFrameImage() {
    // Goes first because it points into the mapped memory.
    image_ = QImage();
    if (mapped_) gst_video_frame_unmap(&frame_);
    if (sample_) gst_sample_unref(sample_);
}

}  // namespace glimmora
