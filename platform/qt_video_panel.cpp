#include "platform/qt_video_panel.h"

#include <QPainter>

namespace glimmora {

VideoPanel::VideoPanel(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    hide();
}

VideoPanel::~VideoPanel() = default;

void VideoPanel::setFrame(std::shared_ptr<const QImage> frame) {
    frame_ = std::move(frame);
    if (isVisible()) update();
}

void VideoPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!frame_ || frame_->isNull()) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    const QImage& image = *frame_;
    // Video frames are opaque: copied, not blended over what was there.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // A clip shown at its own size (the panel is one pixel larger each way)
    // comes at that size and is drawn as it is; only the strips beside it
    // are filled.
    const QSize extra = size() - image.size();
    if (extra.width() >= 0 && extra.width() <= 1 && extra.height() >= 0 && extra.height() <= 1) {
        painter.drawImage(0, 0, image);
        if (extra.width() > 0) painter.fillRect(image.width(), 0, 1, height(), Qt::black);
        if (extra.height() > 0) painter.fillRect(0, image.height(), image.width(), 1, Qt::black);
        return;
    }
    // Frames come at the panel's size; one of the size before (the panel
    // has just been placed anew) is stretched into it for the moment.
    painter.drawImage(rect(), image);
}

}  // namespace glimmora
