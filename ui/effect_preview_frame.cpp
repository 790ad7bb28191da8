#include "ui/effect_preview_frame.h"

#include <QImage>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/qt_bitmap.h"

// Resources of a static library are registered by hand, outside any namespace.
static void registerPreviewResources() {
    Q_INIT_RESOURCE(effect_preview);
}

namespace glimmora {

namespace {

Bitmap32 previewPicture(const char* path, QSize size) {
    registerPreviewResources();
    QImage picture(QString::fromLatin1(path));
    if (picture.isNull()) {
        Bitmap32 black(size.width(), size.height());
        black.fill(kOpaqueBlack);
        return black;
    }
    return toBitmap32(picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

}  // namespace

Bitmap32 previewPictureA(QSize size) {
    return previewPicture(":/effect_preview/preview-a.png", size);
}
Bitmap32 previewPictureB(QSize size) {
    return previewPicture(":/effect_preview/preview-b.png", size);
}

EffectPreviewFrame::EffectPreviewFrame(std::function<int()> selectedEffectIndex, QWidget* parent)
    : QFrame(parent),
      selectedEffectIndex_(std::move(selectedEffectIndex)),
      random_(clockSeed()),
      runner_(clock_, random_, pool_, ui_) {
    setObjectName(QStringLiteral("Panel3"));
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    screen_ = new ScreenWidget(this);
    screen_->setObjectName(QStringLiteral("ImgPreviewTrans"));
    screen_->setFixedSize(kWidth, kHeight);
    // The effects play at the screen's device pixels, so that their edges are
    // sharp on a HiDPI screen; moved to a screen of another scale, the preview
    // keeps its pixels and is scaled to fit.
    const QSize device = deviceSizeOf(QSize(kWidth, kHeight), screen()->devicePixelRatio());
    screen_->display().setSize(device.width(), device.height());
    screen_->setScaledToWidget(true);
    layout->addWidget(screen_);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    surface_ = std::make_unique<QtSurface>(*screen_);
    preview_ = std::make_unique<EffectPreview>(runner_, *surface_, previewPictureA(device),
                                               previewPictureB(device));
    preview_->setUp();
    timer_.setInterval(EffectPreview::kTimerInterval);
    connect(&timer_, &QTimer::timeout, this,
            [this] { preview_->tmrPreviewTransTimer(selectedEffectIndex_()); });
    timer_.start();
}

EffectPreviewFrame::~EffectPreviewFrame() {
    stop();
}

void EffectPreviewFrame::stop() {
    timer_.stop();
    runner_.state().TransAbort.store(true, std::memory_order_release);
    runner_.waitUntilIdle();
}

}  // namespace glimmora
