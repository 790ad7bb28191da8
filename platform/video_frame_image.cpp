/*
 * Turns a video frame into an RGB32 picture. Planar and NV12 4:2:0 frames are mapped into memory,
 * checked against their size and converted row by row into the caller's buffer. Other formats, and
 * frames that cannot be mapped or whose planes are too small, go through Qt's toImage instead. The
 * colour matrix and range are chosen once per frame.
 */
#include "platform/video_frame_image.h"

#include <QVideoFrameFormat>

#include "core/yuv_to_rgb.h"

namespace glimmora {

namespace {

// The size only gives the starting guess: a 1280x720 clip starts as BT.709 and a 640x480 one as
// BT.601, and a stated BT.601 or BT.709 overrides it. Other stated colour spaces keep the guess.
YuvCoefficients coefficientsOf(const QVideoFrameFormat& format, int height) {
    // A clip that does not say is taken as what its size suggests: high
    // definition uses the newer matrix, standard definition the older one.
    YuvMatrix matrix = height >= 720 ? YuvMatrix::Bt709 : YuvMatrix::Bt601;
    if (format.colorSpace() == QVideoFrameFormat::ColorSpace_BT601) matrix = YuvMatrix::Bt601;
    if (format.colorSpace() == QVideoFrameFormat::ColorSpace_BT709) matrix = YuvMatrix::Bt709;
    const YuvRange range = format.colorRange() == QVideoFrameFormat::ColorRange_Full
                               ? YuvRange::Full
                               : YuvRange::Video;
    return yuvCoefficients(matrix, range);
}

// The planes of a mapped frame hold what its size needs.
bool planesFit(const QVideoFrame& frame, int planes, int chromaRowBytes) {
    // Chroma rows round up, so 5 luma rows need 3 chroma rows.
    const int height = frame.height(), chromaRows = (frame.height() + 1) / 2;
    if (frame.planeCount() < planes) return false;
    if (frame.bytesPerLine(0) < frame.width() ||
        qint64(frame.bytesPerLine(0)) * height > frame.mappedBytes(0))
        return false;
    // The last chroma row need not be padded to the full stride: with 2 chroma rows, a stride of
    // 64 and 50 bytes used, 64 + 50 = 114 bytes are enough.
    for (int p = 1; p < planes; ++p)
        if (frame.bytesPerLine(p) < chromaRowBytes ||
            qint64(frame.bytesPerLine(p)) * (chromaRows - 1) + chromaRowBytes >
                frame.mappedBytes(p))
            return false;
    return true;
}

}  // namespace

QImage videoFrameImage(const QVideoFrame& source, QImage& buffer) {
    QVideoFrame frame = source;
    const QVideoFrameFormat::PixelFormat format = frame.pixelFormat();
    const bool planar =
        format == QVideoFrameFormat::Format_YUV420P || format == QVideoFrameFormat::Format_YV12;
    if ((!planar && format != QVideoFrameFormat::Format_NV12) || frame.width() <= 0 ||
        frame.height() <= 0)
        return frame.toImage();
    if (!frame.map(QVideoFrame::ReadOnly)) return frame.toImage();
    const int width = frame.width(), height = frame.height();
    const int chromaWidth = (width + 1) / 2;
    // NV12 stores U and V side by side in one plane, so a width of 5 gives 3 chroma samples and 6
    // bytes a row.
    if (!planesFit(frame, planar ? 3 : 2, planar ? chromaWidth : 2 * chromaWidth)) {
        frame.unmap();
        return frame.toImage();
    }
    // The pixels are allocated again only when the size or format changes.
    if (buffer.size() != QSize(width, height) || buffer.format() != QImage::Format_RGB32)
        buffer = QImage(width, height, QImage::Format_RGB32);
    Yuv420RowConverter converter(coefficientsOf(frame.surfaceFormat(), height));
    const bool swapped = format == QVideoFrameFormat::Format_YV12;  // V plane before U
    for (int row = 0; row < height; ++row) {
        if (row % 2 == 0) {  // the chroma row of this luma row and the next
            const qsizetype chroma = qsizetype(row / 2);
            if (planar) {
                const int uPlane = swapped ? 2 : 1, vPlane = swapped ? 1 : 2;
                converter.setChroma(frame.bits(uPlane) + chroma * frame.bytesPerLine(uPlane),
                                    frame.bits(vPlane) + chroma * frame.bytesPerLine(vPlane), 1,
                                    size_t(width));
            } else {
                const uchar* uv = frame.bits(1) + chroma * frame.bytesPerLine(1);
                converter.setChroma(uv, uv + 1, 2, size_t(width));
            }
        }
        converter.convert(reinterpret_cast<Pixel*>(buffer.scanLine(row)),
                          frame.bits(0) + qsizetype(row) * frame.bytesPerLine(0), size_t(width));
    }
    frame.unmap();
    return buffer;
}

}  // namespace glimmora
