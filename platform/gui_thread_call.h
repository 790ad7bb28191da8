#pragma once
// Calls from other threads run on the GUI thread: the transition's worker
// copies onto the screen this way, and hands the GUI thread its completion.
//
// Each call travels as an event of its own to a receiver on the GUI thread.
// The memory a call touches is ordered by the call itself (the event is handed
// over once it is complete, a caller that waits is released by a future), not
// only by the locks inside Qt's event queue: Qt's libraries are not built with
// ThreadSanitizer, which cannot see those locks, and so checks these calls as
// it checks the rest of our code.

#include <functional>

class QObject;

namespace glimmora {

// Runs fn on the GUI thread and returns when it has run; on the GUI thread
// itself, at once. fn does not run once context has been destroyed. What fn
// throws is thrown here.
void runOnGuiThread(QObject* context, const std::function<void()>& fn);

// Queues fn to run once on the GUI thread and returns at once.
void postToGuiThread(std::function<void()> fn);

}  // namespace glimmora
