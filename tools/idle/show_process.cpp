/*
 * Runs the show as a child process and merges its two endings, a byte on a socket pair and the end
 * of the process, into one showOver(). start() gives the child one end of the pair, and
 * readShowEnd() listens on the other. The process's end arrives in onFinished(), which emits
 * showOver(), if still due, before finished(). end() returns at once and leaves the rest to a
 * timer, while the destructor waits.
 */
#include "tools/idle/show_process.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>

namespace glimmora::idle {

namespace {
constexpr int kKillAfterMs = 3000;
}  // namespace

ShowProcess::ShowProcess(const ShowCommand& command, QObject* parent)
    : QObject(parent), command_(command) {
    process_.setProcessChannelMode(QProcess::ForwardedChannels);
    process_.setInputChannelMode(QProcess::ForwardedInputChannel);
    QStringList arguments;
    for (const std::string& argument : command_.arguments)
        arguments << QString::fromStdString(argument);
    process_.setProgram(QString::fromStdString(command_.program));
    process_.setArguments(arguments);
    killTimer_.setSingleShot(true);
    connect(&killTimer_, &QTimer::timeout, this, [this] { process_.kill(); });
    connect(&process_, &QProcess::finished, this, &ShowProcess::onFinished);
    connect(&process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // Qt sends no finished() after FailedToStart, so onFinished() is called by hand. A crash
        // does bring finished(), and handling it here too would report it twice.
        if (error != QProcess::FailedToStart) return;
        std::fprintf(stderr, "glimmora-idle: cannot start %s\n", command_.program.c_str());
        onFinished();
    });
}

ShowProcess::~ShowProcess() {
    // Cut first, so that the waits below cannot run onFinished() and emit signals from an object
    // being destroyed.
    process_.disconnect(this);
    if (running()) {
        process_.terminate();
        if (!process_.waitForFinished(kKillAfterMs)) {
            process_.kill();
            process_.waitForFinished(kKillAfterMs);
        }
    }
    closeNotice();
}

void ShowProcess::start() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : command_.environment)
        environment.insert(QString::fromStdString(name), QString::fromStdString(value));
    int ends[2] = {-1, -1};
    // Without a pair the show still runs, and its end is known from the process alone.
    const bool paired = socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) == 0;
    if (paired) {
        readEnd_ = ends[0];
        environment.insert(kShowEndVariable, QString::number(ends[1]));
        const int writeEnd = ends[1];
        // Only the show's process keeps its end open past exec.
        process_.setChildProcessModifier([writeEnd] { fcntl(writeEnd, F_SETFD, 0); });
        notifier_ = std::make_unique<QSocketNotifier>(readEnd_, QSocketNotifier::Read);
        connect(notifier_.get(), &QSocketNotifier::activated, this, &ShowProcess::readShowEnd);
    }
    process_.setProcessEnvironment(environment);
    process_.start();
    // The child has its copy now; the watcher keeps only the end it reads.
    if (paired) close(ends[1]);
}

void ShowProcess::readShowEnd() {
    char bytes[16];
    const ssize_t n = read(readEnd_, bytes, sizeof bytes);
    // What the bytes say does not matter. End of file (n == 0) drops the socket without calling
    // the show over, which leaves that to the process's end.
    if (n > 0) sayShowOver();
    // The show said its word, or every holder of the other end has closed it.
    if (n >= 0) closeNotice();
}

void ShowProcess::closeNotice() {
    // The notifier must go before its descriptor closes. A repeated call finds readEnd_ at -1 and
    // closes nothing.
    notifier_.reset();
    if (readEnd_ >= 0) close(readEnd_);
    readEnd_ = -1;
}

void ShowProcess::end() {
    if (!running()) return;
    process_.terminate();
    killTimer_.start(kKillAfterMs);
}

void ShowProcess::onFinished() {
    killTimer_.stop();
    closeNotice();
    sayShowOver();
    emit finished();
}

void ShowProcess::sayShowOver() {
    if (over_) return;
    over_ = true;
    emit showOver();
}

}  // namespace glimmora::idle
