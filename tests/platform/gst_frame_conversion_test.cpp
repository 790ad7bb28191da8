#include "platform/gst_frame_conversion.h"

#include <gst/video/video.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/yuv_to_rgb.h"

namespace glimmora::test {
namespace {

// A sample of the given format and size whose every byte differs from its
// neighbours (so a plane read in the wrong place or order shows in the
// colours), with the bytes it holds.
struct PatternSample {
    GstSample* sample = nullptr;
    GstVideoInfo info;
    std::vector<uint8_t> bytes;
    ~PatternSample() {
        if (sample) gst_sample_unref(sample);
    }
};

void makePattern(PatternSample& made, GstVideoFormat format, int width, int height) {
    gst_init(nullptr, nullptr);
    gst_video_info_set_format(&made.info, format, guint(width), guint(height));
    // BT.601 in video range, said in the caps.
    gst_video_colorimetry_from_string(&made.info.colorimetry, "bt601");
    made.bytes.resize(GST_VIDEO_INFO_SIZE(&made.info));
    for (size_t i = 0; i < made.bytes.size(); ++i) made.bytes[i] = uint8_t(40 + (i * 37) % 180);
    GstBuffer* buffer = gst_buffer_new_allocate(nullptr, made.bytes.size(), nullptr);
    gst_buffer_fill(buffer, 0, made.bytes.data(), made.bytes.size());
    GstCaps* caps = gst_video_info_to_caps(&made.info);
    made.sample = gst_sample_new(buffer, caps, nullptr, nullptr);
    gst_caps_unref(caps);
    gst_buffer_unref(buffer);
}

// The plane's bytes of row, by the raw layout of each format.
const uint8_t* planeRow(const PatternSample& made, int plane, int row) {
    return made.bytes.data() + made.info.offset[plane] +
           size_t(row) * size_t(made.info.stride[plane]);
}

// Every 4:2:0 layout against the engine's row conversion of the planes as
// each format lays them out: I420 Y U V, YV12 Y V U, NV12 Y then U and V
// interleaved; odd sizes take the last chroma sample of each row and column.
TEST(GstFrameConversion, EveryLayoutOf420FramesGivesTheRowConversionOfItsPlanes) {
    const YuvCoefficients bt601 = yuvCoefficients(YuvMatrix::Bt601, YuvRange::Video);
    for (const GstVideoFormat format :
         {GST_VIDEO_FORMAT_I420, GST_VIDEO_FORMAT_YV12, GST_VIDEO_FORMAT_NV12}) {
        for (const auto& [width, height] : {std::pair{16, 8}, std::pair{13, 7}}) {
            SCOPED_TRACE(std::string(gst_video_format_to_string(format)) + " " +
                         std::to_string(width) + "x" + std::to_string(height));
            PatternSample made;
            makePattern(made, format, width, height);
            QImage out(width, height, QImage::Format_RGB32);
            ASSERT_TRUE(convertVideoFrame(made.sample, out));
            std::vector<Pixel> expected(static_cast<size_t>(width));
            for (int row = 0; row < height; ++row) {
                const uint8_t* y = planeRow(made, 0, row);
                if (format == GST_VIDEO_FORMAT_NV12) {
                    nv12RowToRgb(expected.data(), y, planeRow(made, 1, row / 2), size_t(width),
                                 bt601);
                } else {
                    const bool swapped = format == GST_VIDEO_FORMAT_YV12;
                    yuv420RowToRgb(expected.data(), y, planeRow(made, swapped ? 2 : 1, row / 2),
                                   planeRow(made, swapped ? 1 : 2, row / 2), size_t(width), bt601);
                }
                ASSERT_EQ(
                    std::memcmp(out.scanLine(row), expected.data(), size_t(width) * sizeof(Pixel)),
                    0)
                    << "row " << row;
            }
        }
    }
}

// 32-bit frames are copied, opaque; a frame of another size than the image,
// or of a format it does not take, is refused.
TEST(GstFrameConversion, BgrFramesAreCopiedOpaqueAndOthersRefused) {
    PatternSample bgra;
    makePattern(bgra, GST_VIDEO_FORMAT_BGRA, 5, 3);
    QImage out(5, 3, QImage::Format_RGB32);
    ASSERT_TRUE(convertVideoFrame(bgra.sample, out));
    for (int row = 0; row < 3; ++row)
        for (int x = 0; x < 5; ++x) {
            const uint8_t* source = planeRow(bgra, 0, row) + 4 * x;
            EXPECT_EQ(out.pixel(x, row), 0xFF000000u | (uint32_t(source[2]) << 16) |
                                             (uint32_t(source[1]) << 8) | source[0]);
        }
    QImage wrongSize(4, 3, QImage::Format_RGB32);
    EXPECT_FALSE(convertVideoFrame(bgra.sample, wrongSize));
    PatternSample yuy2;
    makePattern(yuy2, GST_VIDEO_FORMAT_YUY2, 4, 2);
    QImage small(4, 2, QImage::Format_RGB32);
    EXPECT_FALSE(convertVideoFrame(yuy2.sample, small));
    EXPECT_FALSE(convertVideoFrame(nullptr, small));
}

}  // namespace
}  // namespace glimmora::test
