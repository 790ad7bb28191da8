/*
 * Loads one media file into a temporary player and turns Qt's asynchronous signals into a blocking
 * answer. probe() waits through waitFor() first for loading to settle and then, if there is video,
 * for the first valid frame. The result is filled in as facts arrive, so a clip whose frame never
 * comes is still playable and has its duration, but keeps the default size and picture.
 */
#include "platform/qt_media_probe.h"

#include <QAudioOutput>
#include <QEventLoop>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

#include "platform/qt_bitmap.h"

namespace glimmora {

namespace {

constexpr int kLoadTimeoutMs = 3000;
constexpr int kFirstFrameTimeoutMs = 5000;

// Runs the event loop until done() holds or timeoutMs pass.
template <typename Done>
void waitFor(QMediaPlayer& player, QVideoSink& sink, int timeoutMs, Done done) {
    // Tested before the loop starts: if the awaited signal has already been delivered, it will not
    // come again and the wait would last the full timeout.
    if (done()) return;
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    auto check = [&] {
        if (done()) loop.quit();
    };
    // The loop is the context of these connections, so they end with it and check is not called
    // after the locals it refers to are gone.
    QObject::connect(&player, &QMediaPlayer::mediaStatusChanged, &loop, check);
    QObject::connect(&player, &QMediaPlayer::errorOccurred, &loop, check);
    QObject::connect(&player, &QMediaPlayer::durationChanged, &loop, check);
    QObject::connect(&sink, &QVideoSink::videoFrameChanged, &loop, check);
    timeout.start(timeoutMs);
    loop.exec();
}

}  // namespace

MediaInfo QtMediaProbe::probe(const std::string& path) {
    MediaInfo info;
    // A sound file only loads with an audio output; muted, nothing is heard.
    QMediaPlayer player;
    QAudioOutput audio;
    audio.setMuted(true);
    QVideoSink sink;
    player.setAudioOutput(&audio);
    player.setVideoOutput(&sink);
    player.setSource(QUrl::fromLocalFile(QString::fromStdString(path)));
    // The duration can arrive after LoadedMedia, so both are awaited. A file whose duration stays
    // 0 uses up the whole 3000 ms and is still accepted below, with durationMs 0.
    const auto settled = [&] {
        const QMediaPlayer::MediaStatus s = player.mediaStatus();
        return player.error() != QMediaPlayer::NoError || s == QMediaPlayer::InvalidMedia ||
               ((s == QMediaPlayer::LoadedMedia || s == QMediaPlayer::BufferedMedia) &&
                player.duration() > 0);
    };
    waitFor(player, sink, kLoadTimeoutMs, settled);
    const QMediaPlayer::MediaStatus status = player.mediaStatus();
    if (player.error() != QMediaPlayer::NoError || status == QMediaPlayer::InvalidMedia ||
        status == QMediaPlayer::LoadingMedia || status == QMediaPlayer::NoMedia)
        return info;
    info.playable = true;
    // Clamped before the cast: a duration of -1 would otherwise become 4294967295.
    info.durationMs = uint32_t(std::max<qint64>(player.duration(), 0));
    if (player.hasVideo()) {
        QVideoFrame first;
        QObject::connect(&sink, &QVideoSink::videoFrameChanged, &sink,
                         [&](const QVideoFrame& frame) {
                             if (!first.isValid() && frame.isValid()) first = frame;
                         });
        player.play();
        // The handler above was connected before waitFor connects its own, and Qt calls them in
        // that order, so first is already set when the check looks at it.
        waitFor(player, sink, kFirstFrameTimeoutMs, [&] { return first.isValid(); });
        player.stop();
        if (first.isValid()) {
            info.size = {first.width(), first.height()};
            info.firstFrame = toBitmap32(first.toImage().convertToFormat(QImage::Format_ARGB32));
        }
    }
    player.setSource(QUrl());
    return info;
}

}  // namespace glimmora
