#include "platform/qt_media_player.h"

#include <sys/stat.h>

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QPainter>
#include <QTimer>
#include <QUrl>
#include <QVideoSink>

#include "platform/video_frame_image.h"

namespace glimmora {

namespace {

// A file that has not loaded by then is taken as one GStreamer cannot play.
constexpr int kLoadTimeoutMs = 10000;

}  // namespace

VideoPanel::VideoPanel(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    hide();
}

void VideoPanel::setFrame(const QVideoFrame& frame) {
    frame_ = frame;
    update();
}

void VideoPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QImage image = frame_.isValid() ? videoFrameImage(frame_, image_) : QImage();
    if (image.isNull()) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    // Video frames are opaque: copied, not blended over what was there.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // A clip shown at its own size (the panel is one pixel larger each way)
    // is drawn as it is: smoothing every frame would cost more than decoding it.
    // Only the strips beside it are filled.
    const QSize extra = size() - image.size();
    if (extra.width() >= 0 && extra.width() <= 1 && extra.height() >= 0 && extra.height() <= 1) {
        painter.drawImage(0, 0, image);
        if (extra.width() > 0) painter.fillRect(image.width(), 0, 1, height(), Qt::black);
        if (extra.height() > 0) painter.fillRect(0, image.height(), image.width(), 1, Qt::black);
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), image);
}

QtMediaPlayer::QtMediaPlayer(QWidget* videoParent)
    : player_(std::make_unique<QMediaPlayer>()),
      audio_(std::make_unique<QAudioOutput>()),
      sink_(std::make_unique<QVideoSink>()),
      loadWatchdog_(std::make_unique<QTimer>()) {
    player_->setAudioOutput(audio_.get());
    player_->setVideoOutput(sink_.get());
    if (videoParent) panel_ = new VideoPanel(videoParent);
    loadWatchdog_->setSingleShot(true);
    loadWatchdog_->setInterval(kLoadTimeoutMs);
    connect(loadWatchdog_.get(), &QTimer::timeout, this, [this] {
        player_->stop();
        endPlay(PlayResult::Failed);
    });
    connect(player_.get(), &QMediaPlayer::mediaStatusChanged, this,
            [this](QMediaPlayer::MediaStatus status) { onMediaStatus(int(status)); });
    connect(player_.get(), &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error error, const QString&) {
                if (error != QMediaPlayer::NoError) endPlay(PlayResult::Failed);
            });
    connect(sink_.get(), &QVideoSink::videoFrameChanged, this,
            [this](const QVideoFrame& frame) { onFrame(frame); });
}

QtMediaPlayer::~QtMediaPlayer() {
    // Nothing is reported any more: the handlers may belong to objects going away.
    onEnd_ = nullptr;
    onSize_ = nullptr;
    player_->stop();
    player_->setSource(QUrl());
    if (panel_) delete panel_.data();
}

bool QtMediaPlayer::open() {
    close(false);
    struct stat info {};
    if (fileName_.empty() || stat(fileName_.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_size == 0)
        return false;
    size_ = {};
    lastFrame_ = QVideoFrame();
    player_->setSource(QUrl::fromLocalFile(QString::fromStdString(fileName_)));
    open_ = true;
    return true;
}

void QtMediaPlayer::play(bool notify) {
    if (playing_ && notifying_) endPlay(PlayResult::Superseded);
    playing_ = true;
    notifying_ = notify;
    if (!open_) {
        endPlay(PlayResult::Failed);
        return;
    }
    if (player_->mediaStatus() == QMediaPlayer::InvalidMedia) {
        endPlay(PlayResult::Failed);
        return;
    }
    player_->setPosition(0);
    player_->play();
    const QMediaPlayer::MediaStatus status = player_->mediaStatus();
    if (status == QMediaPlayer::LoadingMedia || status == QMediaPlayer::NoMedia)
        loadWatchdog_->start();
}

void QtMediaPlayer::close(bool notify) {
    if (!open_) return;
    loadWatchdog_->stop();
    if (playing_ && notifying_ && notify) endPlay(PlayResult::Aborted);
    playing_ = notifying_ = false;
    open_ = false;
    player_->stop();
    player_->setSource(QUrl());  // releases the file
    setDisplayRect({});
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
    audio_->setMuted(muted);
}

void QtMediaPlayer::endPlay(PlayResult result) {
    loadWatchdog_->stop();
    if (!playing_) return;
    const bool report = notifying_;
    playing_ = notifying_ = false;
    if (!report) return;
    // Reported from the event loop, never from inside the call that ended the play.
    QMetaObject::invokeMethod(
        this,
        [this, result] {
            if (onEnd_) onEnd_(result);
        },
        Qt::QueuedConnection);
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
