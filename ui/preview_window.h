#pragma once
// The preview run's window: the package's preview picture stretched over a
// black 152 x 112 window inside the display settings' window (an X11 window
// given by its id), or over an unparented window of the designed size.

#include <QImage>
#include <QWidget>
#include <cstdint>
#include <optional>

namespace glimmora {

class PreviewWindow : public QWidget {
    Q_OBJECT
  public:
    // picture may be null: the window stays black.
    explicit PreviewWindow(QImage picture);

    // Embeds the window into parent (an X11 window id) at (0, 0), 152 x 112; with
    // no parent it keeps its designed size. Then shows it.
    void showIn(std::optional<uint64_t> parent);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage picture_;
};

}  // namespace glimmora
