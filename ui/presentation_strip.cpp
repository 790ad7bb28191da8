/*
 * Builds a fixed-size row of picture buttons and turns their clicks into PresentationAction values
 * for a single handler. One table drives it: the entry at an index gives the glyph, caption and
 * hint of the button at the same index, and the methods that set or read the enabled state search
 * it to find their button. Glyphs are painted in code on a 28-unit grid.
 */
#include "ui/presentation_strip.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPolygonF>

namespace glimmora {

namespace {

struct ActionDescription {
    PresentationAction action;
    const char* caption;
    const char* hint;
};

// In image order.
constexpr ActionDescription kActions[] = {
    {PresentationAction::Play, "&Play", "Play"},    {PresentationAction::Pause, "P&ause", "Pause"},
    {PresentationAction::Back, "&Back", "Back"},    {PresentationAction::Next, "&Next", "Next"},
    {PresentationAction::Close, "&Close", "Close"},
};

constexpr int kGlyph = 28;

}  // namespace

QPixmap drawActionGlyph(PresentationAction action) {
    // Drawn at the screens' device pixels, so that the glyph is sharp at any scale.
    const qreal ratio = qApp->devicePixelRatio();
    // At a ratio of 2 this is 56 x 56 device pixels; setting the ratio on the pixmap lets the
    // painting below keep its 0 to 28 coordinates.
    QPixmap pixmap(QSize(kGlyph, kGlyph) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 40, 40));
    // left and right are the x extents whichever way the tip points; the tip sits at y 14, midway
    // between 6 and 22.
    const auto triangle = [&](double left, double right, bool pointsRight) {
        QPolygonF t;
        if (pointsRight)
            t << QPointF(left, 6) << QPointF(right, 14) << QPointF(left, 22);
        else
            t << QPointF(right, 6) << QPointF(left, 14) << QPointF(right, 22);
        p.drawPolygon(t);
    };
    switch (action) {
        case PresentationAction::Play:
            triangle(8, 21, true);
            break;
        case PresentationAction::Pause:
            p.drawRect(QRectF(8, 6, 4, 16));
            p.drawRect(QRectF(16, 6, 4, 16));
            break;
        case PresentationAction::Back:
            p.drawRect(QRectF(6, 6, 3, 16));
            triangle(10, 21, false);
            break;
        case PresentationAction::Next:
            triangle(7, 18, true);
            p.drawRect(QRectF(19, 6, 3, 16));
            break;
        case PresentationAction::Close:
            // The cross is made of strokes, so it needs the pen that the filled shapes go without.
            p.setPen(QPen(QColor(40, 40, 40), 3, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(8, 8), QPointF(20, 20));
            p.drawLine(QPointF(20, 8), QPointF(8, 20));
            break;
    }
    return pixmap;
}

PresentationStrip::PresentationStrip(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    setAutoFillBackground(true);
    setFixedSize(kStripWidth, kStripHeight);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(3, 2, 3, 2);
    layout->setSpacing(2);
    // kActions is indexed up to buttons_.size(), so the table needs an entry for every button.
    for (size_t i = 0; i < buttons_.size(); ++i) {
        auto* button = new QToolButton(this);
        button->setIcon(QIcon(drawActionGlyph(kActions[i].action)));
        button->setIconSize(QSize(kGlyph, kGlyph));
        button->setText(QString::fromLatin1(kActions[i].caption));
        button->setToolTip(QString::fromLatin1(kActions[i].hint));
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        // Captured by value, since the lambda outlives this loop. handler_ is read at click time,
        // so it may be set after construction; until then clicks do nothing.
        const PresentationAction action = kActions[i].action;
        connect(button, &QToolButton::clicked, this, [this, action] {
            if (handler_) handler_(action);
        });
        layout->addWidget(button);
        buttons_[i] = button;
    }
    setActionEnabled(PresentationAction::Play, false);
}

void PresentationStrip::setActionEnabled(PresentationAction action, bool enabled) {
    for (size_t i = 0; i < buttons_.size(); ++i)
        if (kActions[i].action == action) buttons_[i]->setEnabled(enabled);
}

// An action without a table entry reads as disabled, and setActionEnabled ignores it.
bool PresentationStrip::actionEnabled(PresentationAction action) const {
    for (size_t i = 0; i < buttons_.size(); ++i)
        if (kActions[i].action == action) return buttons_[i]->isEnabled();
    return false;
}

}  // namespace glimmora
