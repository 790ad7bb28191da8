#include "platform/video_frame_image.h"

#include <gtest/gtest.h>

#include <QVideoFrameFormat>
#include <cstdlib>

#include "tests/support/qt_application.h"

namespace glimmora::test {
namespace {

// A frame of the given format with a different value at every sample, so a
// plane read in the wrong place or order shows in the colours.
QVideoFrame patternFrame(QVideoFrameFormat::PixelFormat pixelFormat, QSize size) {
    QVideoFrameFormat format(size, pixelFormat);
    format.setColorSpace(QVideoFrameFormat::ColorSpace_BT601);
    format.setColorRange(QVideoFrameFormat::ColorRange_Video);
    QVideoFrame frame(format);
    EXPECT_TRUE(frame.map(QVideoFrame::WriteOnly));
    for (int p = 0; p < frame.planeCount(); ++p) {
        const int rows = p == 0 ? size.height() : (size.height() + 1) / 2;
        for (int row = 0; row < rows; ++row)
            for (int x = 0; x < frame.bytesPerLine(p); ++x)
                frame.bits(p)[row * frame.bytesPerLine(p) + x] =
                    uchar(40 + (x * 5 + row * 9 + p * 70) % 180);
    }
    frame.unmap();
    return frame;
}

int channelDistance(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

// Qt's conversion needs its application object.
struct FrameCase {
    QVideoFrameFormat::PixelFormat format;
    QSize size;
};

class VideoFrameImage : public ::testing::TestWithParam<FrameCase> {
  protected:
    static void SetUpTestSuite() { ensureQtApplication(); }
};

// Qt's own conversion is the reference: the same colour at every pixel, within
// its rounding. An odd size checks the last column and row of chroma; Qt 6.4's
// conversion of an odd-sized NV12 frame goes wrong from its second row on, so
// that format is compared at an even size.
TEST_P(VideoFrameImage, FourTwoZeroFramesMatchQtsConversion) {
    const QSize size = GetParam().size;
    const QVideoFrame frame = patternFrame(GetParam().format, size);
    const QImage expected = QVideoFrame(frame).toImage().convertToFormat(QImage::Format_RGB32);
    QImage buffer;
    const QImage image = videoFrameImage(frame, buffer);
    ASSERT_EQ(image.size(), size);
    ASSERT_EQ(expected.size(), image.size());
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            ASSERT_LE(channelDistance(image.pixel(x, y), expected.pixel(x, y)), 3)
                << x << "," << y << " " << std::hex << image.pixel(x, y) << " "
                << expected.pixel(x, y);
}

INSTANTIATE_TEST_SUITE_P(Formats, VideoFrameImage,
                         ::testing::Values(FrameCase{QVideoFrameFormat::Format_YUV420P, {33, 17}},
                                           FrameCase{QVideoFrameFormat::Format_YV12, {33, 17}},
                                           FrameCase{QVideoFrameFormat::Format_NV12, {32, 16}}));

TEST(VideoFrameImageBuffer, IsReusedFromFrameToFrameAndOtherFormatsGoThroughQt) {
    ensureQtApplication();
    QImage buffer;
    const QVideoFrame frame = patternFrame(QVideoFrameFormat::Format_YUV420P, QSize(16, 8));
    const uchar* pixels = videoFrameImage(frame, buffer).constBits();
    EXPECT_EQ(videoFrameImage(frame, buffer).constBits(), pixels);

    const QVideoFrame packed = patternFrame(QVideoFrameFormat::Format_BGRA8888, QSize(16, 8));
    const QImage image = videoFrameImage(packed, buffer);
    EXPECT_EQ(image.convertToFormat(QImage::Format_RGB32),
              QVideoFrame(packed).toImage().convertToFormat(QImage::Format_RGB32));
}

}  // namespace
}  // namespace glimmora::test
