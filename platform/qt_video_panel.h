#pragma once
// VideoPanel: the borderless panel a clip's frames are drawn in, stretched,
// over the show's window. It takes no input and holds one frame at a time.

#include <QImage>
#include <QVideoFrame>
#include <QWidget>

namespace glimmora {

class VideoPanel final : public QWidget {
    Q_OBJECT
  public:
    explicit VideoPanel(QWidget* parent);
    // The frame to draw; an invalid frame lets go of the one held.
    void setFrame(const QVideoFrame& frame);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QVideoFrame frame_;
    QImage image_;  // the frame's pixels, reused from frame to frame
};

}  // namespace glimmora
