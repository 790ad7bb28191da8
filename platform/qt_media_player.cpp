#include "platform/qt_media_player.h"

#include <sys/stat.h>

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>
#include <QVideoSink>

#include "platform/audio_output_choice.h"
#include "platform/heap_settings.h"
#include "platform/media_warnings.h"

namespace glimmora {

namespace {

// A file that has not loaded by then is taken as one GStreamer cannot play.
constexpr int kLoadTimeoutMs = 10000;

}  // namespace

struct QtMediaPlayer::Playback {
    QMediaPlayer player;
    QAudioOutput audio;
    QVideoSink sink;

    // The default audio device plays the sound; for the fake sink no device
    // is named and GStreamer's automatic sink is used; without a route the
    // player has no audio output at all.
    explicit Playback(SoundRoute route)
        : audio(route == SoundRoute::Device ? QMediaDevices::defaultAudioOutput()
                                            : QAudioDevice()) {
        if (route != SoundRoute::None) player.setAudioOutput(&audio);
        player.setVideoOutput(&sink);
    }
    ~Playback() {
        // The pipeline stops and lets go of the file before its outputs go.
        player.stop();
        player.setSource(QUrl());
        player.setVideoOutput(nullptr);
        player.setAudioOutput(nullptr);
    }
};

QtMediaPlayer::QtMediaPlayer(QWidget* videoParent)
    : loadWatchdog_(std::make_unique<QTimer>()), reports_([this](std::function<void()> call) {
          // Reported from the event loop, never from inside the call that ended the play.
          QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
      }) {
    chooseAudioOutput();  // once per process, before the first file
    sayMediaWarningsOnce();
    if (videoParent) panel_ = new VideoPanel(videoParent);
    loadWatchdog_->setSingleShot(true);
    loadWatchdog_->setInterval(kLoadTimeoutMs);
    connect(loadWatchdog_.get(), &QTimer::timeout, this, [this] {
        if (playback_) playback_->player.stop();
        endPlay(PlayResult::Failed);
    });
}

QtMediaPlayer::~QtMediaPlayer() {
    // Nothing is reported any more: the handlers may belong to objects going away.
    reports_.setHandler(nullptr);
    onSize_ = nullptr;
    playback_.reset();
    if (panel_) delete panel_.data();
}

bool QtMediaPlayer::open() {
    close(false);
    struct stat info {};
    if (fileName_.empty() || stat(fileName_.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_size == 0)
        return false;
    size_ = {};
    playback_ = std::make_unique<Playback>(soundRouteForNextFile());
    Playback* const opened = playback_.get();
    opened->audio.setMuted(muted_);
    // Signals are taken from this file's player only, while it is the open one.
    connect(&opened->player, &QMediaPlayer::mediaStatusChanged, this,
            [this, opened](QMediaPlayer::MediaStatus status) {
                if (playback_.get() == opened) onMediaStatus(int(status));
            });
    connect(&opened->player, &QMediaPlayer::errorOccurred, this,
            [this, opened](QMediaPlayer::Error error, const QString&) {
                if (playback_.get() == opened && error != QMediaPlayer::NoError)
                    endPlay(PlayResult::Failed);
            });
    connect(&opened->sink, &QVideoSink::videoFrameChanged, this,
            [this, opened](const QVideoFrame& frame) {
                if (playback_.get() == opened) onFrame(frame);
            });
    opened->player.setSource(QUrl::fromLocalFile(QString::fromStdString(fileName_)));
    return true;
}

void QtMediaPlayer::play(bool notify) {
    reports_.playStarted(notify);
    loadWatchdog_->stop();
    if (!playback_ || playback_->player.mediaStatus() == QMediaPlayer::InvalidMedia) {
        endPlay(PlayResult::Failed);
        return;
    }
    QMediaPlayer& player = playback_->player;
    player.setPosition(0);
    player.play();
    const QMediaPlayer::MediaStatus status = player.mediaStatus();
    if (status == QMediaPlayer::LoadingMedia || status == QMediaPlayer::NoMedia)
        loadWatchdog_->start();
}

void QtMediaPlayer::close(bool notify) {
    if (!playback_) return;
    loadWatchdog_->stop();
    reports_.closed(notify);
    setDisplayRect({});
    lastFrame_ = QVideoFrame();
    playback_.reset();  // releases the file, the pipeline and its buffers
    // A clip's decoders freed megabytes in the heaps of their threads.
    returnFreedHeapPages();
}

void QtMediaPlayer::setDisplayRect(const Rect& screenRect) {
    if (!panel_) return;
    if (screenRect.isEmpty()) {
        panel_->hide();
        panel_->setFrame(QVideoFrame());
        return;
    }
    panel_->setGeometry(screenRect.left, screenRect.top, screenRect.width(), screenRect.height());
    panel_->setFrame(lastFrame_);
    panel_->show();
    panel_->raise();
}

void QtMediaPlayer::setMuted(bool muted) {
    muted_ = muted;
    if (playback_) playback_->audio.setMuted(muted);
}

void QtMediaPlayer::endPlay(PlayResult result) {
    loadWatchdog_->stop();
    reports_.playEnded(result);
}

void QtMediaPlayer::onMediaStatus(int status) {
    switch (QMediaPlayer::MediaStatus(status)) {
        case QMediaPlayer::LoadedMedia:
        case QMediaPlayer::BufferingMedia:
        case QMediaPlayer::BufferedMedia:
            loadWatchdog_->stop();
            break;
        case QMediaPlayer::EndOfMedia:
            endPlay(PlayResult::Successful);
            break;
        case QMediaPlayer::InvalidMedia:
            endPlay(PlayResult::Failed);
            break;
        default:
            break;
    }
}

void QtMediaPlayer::onFrame(const QVideoFrame& frame) {
    if (!frame.isValid()) return;
    lastFrame_ = frame;
    if (size_.isEmpty()) {
        size_ = {frame.width(), frame.height()};
        if (onSize_) onSize_(size_);
    }
    if (panel_ && panel_->isVisible()) panel_->setFrame(frame);
}

}  // namespace glimmora
