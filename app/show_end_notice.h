#pragma once
// A show started by glimmora-idle tells the watcher when it is over: the
// watcher hands the run one end of a socket pair, its descriptor in
// $GLIMMORA_SHOW_END_FD, and the run writes one byte to it the moment its show
// window closes, before the exit link and the exit banner. The watcher then
// counts the show as over while the banner waits for its click, and ends this
// process when its next show starts.

#include <QObject>

namespace glimmora {

class ShowEndNotice final : public QObject {
  public:
    // Takes the socket the environment names (there is none without the
    // variable, or when the descriptor is no socket), keeps it from every
    // program the run starts and removes the variable, so that none of them
    // writes to it. Made at the start of main(), before the run starts any
    // process.
    ShowEndNotice();
    ~ShowEndNotice() override;
    ShowEndNotice(const ShowEndNotice&) = delete;
    ShowEndNotice& operator=(const ShowEndNotice&) = delete;

    // Sends the notice when window closes.
    void sendWhenClosed(QObject& window);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void send();

    int fd_ = -1;
};

}  // namespace glimmora
