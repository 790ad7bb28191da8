#include "ui/exit_banner_window.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

#include "platform/qt_link_opener.h"
#include "ui/compositor_centring.h"

namespace glimmora {

namespace {
constexpr int kGlyphSize = 21;
constexpr int kGlyphTop = 8;
constexpr int kGlyphRight = 9;
}  // namespace

QImage drawCloseGlyph() {
    QImage glyph(kGlyphSize, kGlyphSize, QImage::Format_ARGB32_Premultiplied);
    glyph.fill(Qt::transparent);
    QPainter painter(&glyph);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath square;
    square.addRoundedRect(QRectF(0.5, 0.5, kGlyphSize - 1, kGlyphSize - 1), 5, 5);
    painter.fillPath(square, QColor(200, 30, 30));
    painter.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(6.5, 6.5), QPointF(14.5, 14.5));
    painter.drawLine(QPointF(14.5, 6.5), QPointF(6.5, 14.5));
    return glyph;
}

ExitBannerWindow::ExitBannerWindow(const QImage& picture, std::string link, QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      picture_(picture),
      closeGlyph_(drawCloseGlyph()),
      link_(std::move(link)) {
    setWindowTitle(QStringLiteral("Exit Banner"));
    setMouseTracking(true);
    setToolTip(QString());
    // The window takes the picture's size and sits in the middle of the screen.
    // The size is fixed: a tiling Wayland compositor then floats the window
    // (centred, where the window itself cannot place itself) instead of
    // stretching it over the output; GNOME's is asked to centre it (setVisible).
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    setFixedSize(picture.width(), picture.height());
    move(screen.left() + (screen.width() - width()) / 2,
         screen.top() + (screen.height() - height()) / 2);
}

void ExitBannerWindow::setVisible(bool visible) {
    QDialog::setVisible(visible);
    if (!visible || centringAsked_ || !windowHandle()) return;
    centringAsked_ = true;
    askCompositorToCentre(*windowHandle());
}

QRect ExitBannerWindow::closeGlyphRect() const {
    return QRect(width() - kGlyphRight - kGlyphSize, kGlyphTop, kGlyphSize, kGlyphSize);
}

void ExitBannerWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The white rectangle with its thin black outline shows through transparent parts.
    painter.fillRect(rect(), Qt::white);
    painter.setPen(Qt::black);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.drawImage(rect(), picture_);
    painter.drawImage(closeGlyphRect().topLeft(), closeGlyph_);
}

void ExitBannerWindow::resizeEvent(QResizeEvent*) {
    update();
}

void ExitBannerWindow::mouseMoveEvent(QMouseEvent* event) {
    const bool onGlyph = closeGlyphRect().contains(event->position().toPoint());
    const bool linked = !link_.empty();
    setCursor(onGlyph || linked ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setToolTip(onGlyph ? QStringLiteral("Close") : QString());
}

void ExitBannerWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    if (closeGlyphRect().contains(event->position().toPoint()))
        CloseClick();
    else
        imgBannerClick();
}

void ExitBannerWindow::imgBannerClick() {
    if (!link_.empty()) QtLinkOpener().openAddress(link_);
    close();
}

void ExitBannerWindow::CloseClick() {
    close();
}

}  // namespace glimmora
