#pragma once
// VideoPanel: the borderless panel a clip's frames are drawn in over the
// show's window. The frames come already converted and scaled to the panel's
// size (platform/gst_video_output.h): painting one is a copy. It takes no
// input and holds one frame at a time.

#include <QImage>
#include <QWidget>
#include <memory>

namespace glimmora {

class VideoPanel final : public QWidget {
    Q_OBJECT
  public:
    explicit VideoPanel(QWidget* parent);
    ~VideoPanel() override;
    // The frame to draw from now on; null lets go of the one held.
    void setFrame(std::shared_ptr<const QImage> frame);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::shared_ptr<const QImage> frame_;
};

}  // namespace glimmora
