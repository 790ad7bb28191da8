/*
 * Reads the global position out of pointer events by casting on the event type alone; a position
 * of (0, 0) stays distinct from having no position, which is nullopt.
 */
#include "ui/pointer_resting_point.h"

#include <QEnterEvent>
#include <QHoverEvent>
#include <QMouseEvent>

namespace glimmora {

std::optional<QPointF> pointerPositionOf(const QEvent& event) {
    switch (event.type()) {
        case QEvent::Enter:
            return static_cast<const QEnterEvent&>(event).globalPosition();
        case QEvent::HoverEnter:
        case QEvent::HoverMove:
            return static_cast<const QHoverEvent&>(event).globalPosition();
        case QEvent::MouseMove:
            return static_cast<const QMouseEvent&>(event).globalPosition();
        default:
            return std::nullopt;
    }
}

}  // namespace glimmora
