#include "platform/gst_frame_conversion.h"

#include <gst/video/video.h>

#include <cstring>

#include "core/yuv_to_rgb.h"

namespace glimmora {

namespace {

YuvCoefficients coefficientsOf(const GstVideoInfo& info) {
    // A clip that does not say is taken as what its size suggests: high
    // definition uses the newer matrix, standard definition the older one.
    YuvMatrix matrix = GST_VIDEO_INFO_HEIGHT(&info) >= 720 ? YuvMatrix::Bt709 : YuvMatrix::Bt601;
    if (info.colorimetry.matrix == GST_VIDEO_COLOR_MATRIX_BT601) matrix = YuvMatrix::Bt601;
    if (info.colorimetry.matrix == GST_VIDEO_COLOR_MATRIX_BT709) matrix = YuvMatrix::Bt709;
    const YuvRange range =
        info.colorimetry.range == GST_VIDEO_COLOR_RANGE_0_255 ? YuvRange::Full : YuvRange::Video;
    return yuvCoefficients(matrix, range);
}

void convert420(const GstVideoFrame& frame, QImage& out) {
    const GstVideoFormat format = GST_VIDEO_FRAME_FORMAT(&frame);
    const int width = GST_VIDEO_FRAME_WIDTH(&frame), height = GST_VIDEO_FRAME_HEIGHT(&frame);
    Yuv420RowConverter converter(coefficientsOf(frame.info));
    // By component, not by plane: YV12 holds V's plane before U's.
    auto component = [&](int c, int row) {
        return static_cast<const uint8_t*>(GST_VIDEO_FRAME_COMP_DATA(&frame, c)) +
               size_t(row) * size_t(GST_VIDEO_FRAME_COMP_STRIDE(&frame, c));
    };
    const size_t step = format == GST_VIDEO_FORMAT_NV12 ? 2 : 1;  // NV12: U and V interleaved
    for (int row = 0; row < height; ++row) {
        if (row % 2 == 0)  // the chroma row of this luma row and the next
            converter.setChroma(component(GST_VIDEO_COMP_U, row / 2),
                                component(GST_VIDEO_COMP_V, row / 2), step, size_t(width));
        converter.convert(reinterpret_cast<Pixel*>(out.scanLine(row)),
                          component(GST_VIDEO_COMP_Y, row), size_t(width));
    }
}

void copyBgr(const GstVideoFrame& frame, QImage& out) {
    const int width = GST_VIDEO_FRAME_WIDTH(&frame), height = GST_VIDEO_FRAME_HEIGHT(&frame);
    const auto* data = static_cast<const uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0));
    const size_t stride = size_t(GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0));
    for (int row = 0; row < height; ++row) {
        auto* line = reinterpret_cast<Pixel*>(out.scanLine(row));
        std::memcpy(line, data + size_t(row) * stride, size_t(width) * sizeof(Pixel));
        // Clips are opaque whatever the decoder left in the alpha byte.
        for (int x = 0; x < width; ++x) line[x] |= kOpaqueBlack;
    }
}

}  // namespace

bool videoFrameSize(GstSample* sample, int* width, int* height) {
    GstCaps* caps = sample ? gst_sample_get_caps(sample) : nullptr;
    GstVideoInfo info;
    if (!caps || !gst_video_info_from_caps(&info, caps) || GST_VIDEO_INFO_WIDTH(&info) <= 0 ||
        GST_VIDEO_INFO_HEIGHT(&info) <= 0)
        return false;
    *width = GST_VIDEO_INFO_WIDTH(&info);
    *height = GST_VIDEO_INFO_HEIGHT(&info);
    return true;
}

bool convertVideoFrame(GstSample* sample, QImage& out) {
    GstCaps* caps = sample ? gst_sample_get_caps(sample) : nullptr;
    GstBuffer* buffer = sample ? gst_sample_get_buffer(sample) : nullptr;
    GstVideoInfo info;
    if (!caps || !buffer || !gst_video_info_from_caps(&info, caps)) return false;
    if (out.format() != QImage::Format_RGB32 || out.width() != GST_VIDEO_INFO_WIDTH(&info) ||
        out.height() != GST_VIDEO_INFO_HEIGHT(&info))
        return false;
    const GstVideoFormat format = GST_VIDEO_INFO_FORMAT(&info);
    const bool yuv = format == GST_VIDEO_FORMAT_I420 || format == GST_VIDEO_FORMAT_YV12 ||
                     format == GST_VIDEO_FORMAT_NV12;
    const bool bgr = format == GST_VIDEO_FORMAT_BGRx || format == GST_VIDEO_FORMAT_BGRA;
    if (!yuv && !bgr) return false;
    // Mapping checks the buffer holds every plane the caps describe.
    GstVideoFrame frame;
    if (!gst_video_frame_map(&frame, &info, buffer, GST_MAP_READ)) return false;
    if (yuv)
        convert420(frame, out);
    else
        copyBgr(frame, out);
    gst_video_frame_unmap(&frame);
    return true;
}

}  // namespace glimmora
