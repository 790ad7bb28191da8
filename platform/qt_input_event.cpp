#include "platform/qt_input_event.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace glimmora {

namespace {

int32_t keyCode(const QKeyEvent& key) {
    switch (key.key()) {
        case Qt::Key_Escape:
            return kKeyEscape;
        case Qt::Key_F2:
            return kKeyF2;
        default:
            return key.key() & 0xFFFF;
    }
}

}  // namespace

std::optional<InputEvent> toInputEvent(const QEvent& event) {
    switch (event.type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            const auto& key = static_cast<const QKeyEvent&>(event);
            // The screen-capture keys (Print Screen, and with Alt held, SysRq)
            // belong to the system in every run: they reach the player as hot
            // keys, which are no input of the show.
            if (key.key() == Qt::Key_Print || key.key() == Qt::Key_SysReq) return std::nullopt;
            // A held key repeats as further presses only: the releases X11 puts
            // between the repeats are no key going up.
            if (event.type() == QEvent::KeyRelease && key.isAutoRepeat()) return std::nullopt;
            // A key pressed with Alt held is a system key.
            const bool alt = key.modifiers().testFlag(Qt::AltModifier) || key.key() == Qt::Key_Alt;
            const bool press = event.type() == QEvent::KeyPress;
            InputEventKind kind = press
                                      ? (alt ? InputEventKind::SysKeyDown : InputEventKind::KeyDown)
                                      : (alt ? InputEventKind::SysKeyUp : InputEventKind::KeyUp);
            return InputEvent{kind, keyCode(key)};
        }
        case QEvent::MouseMove:
            return InputEvent{InputEventKind::MouseMove, 0};
        case QEvent::MouseButtonPress: {
            switch (static_cast<const QMouseEvent&>(event).button()) {
                case Qt::LeftButton:
                    return InputEvent{InputEventKind::LeftButtonDown, 0};
                case Qt::RightButton:
                    return InputEvent{InputEventKind::RightButtonDown, 0};
                case Qt::MiddleButton:
                    return InputEvent{InputEventKind::MiddleButtonDown, 0};
                default:
                    return InputEvent{InputEventKind::Other, 0};
            }
        }
        default:
            return std::nullopt;
    }
}

}  // namespace glimmora
