#pragma once
// Qt's input events as the exit filter sees them.

#include <QEvent>
#include <optional>

#include "exit/exit_filter.h"

namespace glimmora {

// The exit filter's view of a Qt event; nothing for events it never looks at.
std::optional<InputEvent> toInputEvent(const QEvent& event);

}  // namespace glimmora
