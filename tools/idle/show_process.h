#pragma once
// One run of the saver's show, started by the watcher. The show is over when
// the saver says so or when its process ends, whichever comes first: a saver
// of this player says so on a socket the watcher gives it (its descriptor in
// $GLIMMORA_SHOW_END_FD) the moment its show window closes, before its exit
// banner. The process may then live on while the banner is up; the watcher
// ends it when the next show starts, so that no banner holds the next show
// back and no process waits for a click forever.

#include <QObject>
#include <QProcess>
#include <QSocketNotifier>
#include <QTimer>
#include <memory>

#include "tools/idle/show_command.h"

namespace glimmora::idle {

// The variable that names the socket's descriptor in the show's environment.
inline constexpr const char* kShowEndVariable = "GLIMMORA_SHOW_END_FD";

class ShowProcess : public QObject {
    Q_OBJECT
  public:
    ShowProcess(const ShowCommand& command, QObject* parent = nullptr);
    // Ends the process if it still runs (SIGTERM, SIGKILL after a while) and waits for it.
    ~ShowProcess() override;

    void start();
    bool running() const { return process_.state() != QProcess::NotRunning; }
    qint64 pid() const { return process_.processId(); }
    // SIGTERM now and SIGKILL if the process is still there after a while;
    // finished() follows. A saver ends its exit banner on SIGTERM.
    void end();

  signals:
    // Once: the show is over (the saver said so, or its process ended or
    // could not be started).
    void showOver();
    // The process has ended (or could not be started).
    void finished();

  private:
    void readShowEnd();
    void closeNotice();
    void onFinished();
    void sayShowOver();

    ShowCommand command_;
    QProcess process_;
    int readEnd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    QTimer killTimer_;
    bool over_ = false;
};

}  // namespace glimmora::idle
