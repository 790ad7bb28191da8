#include "platform/gui_thread_call.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <exception>
#include <future>

#include "platform/thread_handoff.h"

namespace glimmora {

namespace {

QEvent::Type guiCallType() {
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

// One call on its way to the GUI thread: a function the caller keeps while it
// waits, or one the call owns. A call that Qt drops undelivered (the
// application ending) still releases a caller that waits for it.
class GuiCall final : public QEvent {
  public:
    // A call whose caller waits: fn stays the caller's; the call runs fn only
    // while context exists, then hands back to returnToken.
    GuiCall(QObject* context, const std::function<void()>& fn, const void* returnToken)
        : QEvent(guiCallType()), context_(context), fn_(&fn), returnToken_(returnToken) {}
    // A call nobody waits for.
    explicit GuiCall(std::function<void()> fn)
        : QEvent(guiCallType()), owned_(std::move(fn)), fn_(&owned_) {}
    ~GuiCall() override {
        if (!ran_) done_.set_value();
    }

    std::future<void> done() { return done_.get_future(); }

    // A failure of a call somebody waits for is thrown again on the caller's
    // thread, not into the GUI thread's event loop.
    void run() {
        std::exception_ptr failure;
        try {
            if (!returnToken_ || context_) (*fn_)();
        } catch (...) {
            if (!returnToken_) throw;
            failure = std::current_exception();
        }
        ran_ = true;
        if (returnToken_) handOff(returnToken_);
        if (failure)
            done_.set_exception(failure);
        else
            done_.set_value();
    }

  private:
    QPointer<QObject> context_;
    std::function<void()> owned_;
    const std::function<void()>* fn_;
    const void* returnToken_ = nullptr;  // the waiting caller's
    std::promise<void> done_;
    bool ran_ = false;
};

class GuiCallReceiver final : public QObject {
  protected:
    void customEvent(QEvent* event) override {
        // Taken over before the event is read: the sender handed it over whole.
        takeOver(event);
        if (event->type() == guiCallType()) static_cast<GuiCall*>(event)->run();
    }
};

// Made on first use, by whichever thread, and moved to the GUI thread; it
// lives as long as the program.
QObject& receiver() {
    static QObject* const instance = [] {
        auto* r = new GuiCallReceiver;
        r->moveToThread(QCoreApplication::instance()->thread());
        return r;
    }();
    return *instance;
}

bool onGuiThread() {
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

}  // namespace

void runOnGuiThread(QObject* context, const std::function<void()>& fn) {
    if (onGuiThread()) return fn();
    std::future<void> done;
    auto* call = new GuiCall(context, fn, &done);
    done = call->done();
    handOff(call);
    QCoreApplication::postEvent(&receiver(), call);
    done.wait();
    takeOver(&done);
    done.get();
}

void postToGuiThread(std::function<void()> fn) {
    auto* call = new GuiCall(std::move(fn));
    handOff(call);
    QCoreApplication::postEvent(&receiver(), call);
}

}  // namespace glimmora
