// A 1280x720 video frame (4:2:0, as decoders give it) turned into pixels to
// paint: the player's own conversion into a reused image against Qt's general
// QVideoFrame::toImage, median of 101, one thread.
//
//   bench_qt_video_frame [WxH]

#include <QGuiApplication>
#include <QVideoFrame>
#include <QVideoFrameFormat>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/video_frame_image.h"

namespace {

using Wall = std::chrono::steady_clock;
constexpr int kRuns = 101;

template <typename Fn>
double medianMs(int runs, Fn fn) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const Wall::time_point start = Wall::now();
        fn();
        times.push_back(std::chrono::duration<double, std::milli>(Wall::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    int width = 1280, height = 720;
    if (argc > 1) std::sscanf(argv[1], "%dx%d", &width, &height);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);

    // A frame remembers its converted image, so every run gets a frame of its own.
    const QVideoFrameFormat format(QSize(width, height), QVideoFrameFormat::Format_YUV420P);
    std::vector<QVideoFrame> frames;
    for (int n = 0; n < kRuns; ++n) {
        QVideoFrame frame(format);
        if (!frame.map(QVideoFrame::WriteOnly)) return 1;
        for (int p = 0; p < frame.planeCount(); ++p)
            for (int i = 0; i < frame.mappedBytes(p); ++i)
                frame.bits(p)[i] = uchar(16 + (i * 7 + p * 50 + n) % 220);
        frame.unmap();
        frames.push_back(frame);
    }

    QImage buffer;
    int next = 0;
    const double ours =
        medianMs(kRuns, [&] { (void)glimmora::videoFrameImage(frames[next++], buffer); });
    next = 0;
    const double qt = medianMs(kRuns, [&] { (void)frames[next++].toImage(); });
    std::printf("%dx%d YUV420P frame to pixels (median of %d)\n", width, height, kRuns);
    std::printf("  player's conversion   %7.3f ms\n", ours);
    std::printf("  QVideoFrame::toImage  %7.3f ms  (%.1fx the player's)\n", qt, qt / ours);
    return 0;
}
