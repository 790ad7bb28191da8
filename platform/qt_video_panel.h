#pragma once
// VideoPanel: the borderless panel a clip's frames are drawn in over the
// show's window. The frames come already converted and scaled to the panel's
// size (platform/gst_video_output.h): painting one is a copy. It takes no
// input and holds one frame at a time.

#include <QWidget>
#include <memory>

#include "platform/gst_video_frame.h"

namespace glimmora {

class VideoPanel final : public QWidget {
    Q_OBJECT
  public:
    explicit VideoPanel(QWidget* parent);
    ~VideoPanel() override;
    // The frame to draw from now on; null lets go of the one held.
    void setFrame(std::unique_ptr<GstVideoFrameImage> frame);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::unique_ptr<GstVideoFrameImage> frame_;
};

}  // namespace glimmora
