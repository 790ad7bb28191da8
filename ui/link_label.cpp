/*
 * Keeps the full text and the width limit apart from the text on show, so the cut can be worked
 * out again from the original. Both setLinkText and a font change go through showCutText for this.
 * Mouse and keyboard end in the same clicked() signal, and input that is not a click goes on to
 * QLabel.
 */
#include "ui/link_label.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

namespace glimmora {

LinkLabel::LinkLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, colours.color(QPalette::Link));
    setPalette(colours);
}

void LinkLabel::setLinkText(const QString& text, int maxWidth) {
    linkText_ = text;
    maxWidth_ = maxWidth;
    if (maxWidth_ > 0) setMaximumWidth(maxWidth_);
    showCutText();
}

void LinkLabel::showCutText() {
    if (maxWidth_ <= 0) {
        setText(linkText_);
        setToolTip(QString());
        return;
    }
    const QString shown = fontMetrics().elidedText(linkText_, Qt::ElideRight, maxWidth_);
    setText(shown);
    setToolTip(shown == linkText_ ? QString() : linkText_);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    // A release outside the label does not count, so the user can call off a press by dragging
    // away.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    else
        QLabel::mouseReleaseEvent(event);
}

void LinkLabel::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            emit clicked();
            return;
        default:
            QLabel::keyPressEvent(event);
    }
}

void LinkLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (!hasFocus()) return;
    QPainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

void LinkLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    // Another font has other glyph widths, so the place of the cut must be measured again.
    if (event->type() == QEvent::FontChange) showCutText();
}

}  // namespace glimmora
