#pragma once
// Where the pointer rests when a show starts on Wayland. A Wayland client
// learns the pointer's position only from the compositor's pointer events,
// and compositors differ in which comes first: the pointer entering a show
// window (sway, KWin), a hover, or the first move with its position. The
// first of them that carries a position tells where the pointer rests; that
// event is not itself a move.

#include <QEvent>
#include <QPointF>
#include <optional>

namespace glimmora {

// The pointer's global position an event carries: an enter, a hover or a
// mouse move; nothing for any other event.
std::optional<QPointF> pointerPositionOf(const QEvent& event);

}  // namespace glimmora
