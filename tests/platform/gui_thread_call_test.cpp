// Calls from a worker thread to the GUI thread: they run there, the worker
// waits for them and sees what they did, and gets their failures.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <QThread>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/gui_thread_call.h"
#include "tests/support/qt_application.h"

namespace glimmora::test {
namespace {

// Runs work on a worker thread while the GUI thread takes its events, and
// returns once the worker has finished.
template <typename Work>
void onWorker(Work work) {
    bool finished = false;
    std::thread worker([&] {
        work();
        postToGuiThread([&] { finished = true; });
    });
    while (!finished) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    worker.join();
}

TEST(GuiThreadCall, RunsOnTheGuiThreadWhileTheWorkerWaits) {
    ensureQtApplication();
    QObject context;
    QThread* ranOn = nullptr;
    int value = 0;
    int seenAfter = 0;
    onWorker([&] {
        runOnGuiThread(&context, [&] {
            ranOn = QThread::currentThread();
            value = 7;
        });
        seenAfter = value;
    });
    EXPECT_EQ(ranOn, QCoreApplication::instance()->thread());
    EXPECT_EQ(seenAfter, 7);
}

TEST(GuiThreadCall, AFailureIsThrownOnTheWorker) {
    ensureQtApplication();
    QObject context;
    std::string caught;
    onWorker([&] {
        try {
            runOnGuiThread(&context, [] { throw std::runtime_error("copy failed"); });
        } catch (const std::runtime_error& error) {
            caught = error.what();
        }
    });
    EXPECT_EQ(caught, "copy failed");
}

TEST(GuiThreadCall, OnTheGuiThreadItRunsAtOnce) {
    ensureQtApplication();
    QObject context;
    bool ran = false;
    runOnGuiThread(&context, [&] { ran = true; });
    EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace glimmora::test
