#include "platform/qt_video_panel.h"

#include <QPainter>

#include "platform/video_frame_image.h"

namespace glimmora {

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

}  // namespace glimmora
