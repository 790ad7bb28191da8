#pragma once
// TExitWindow: the borderless picture window shown once after a run has ended,
// over the desktop. A click on the picture opens the banner's link (when there
// is one) and closes the window; the close glyph at the top right closes it.

#include <QDialog>
#include <QImage>
#include <string>

namespace glimmora {

class ExitBannerWindow : public QDialog {
    Q_OBJECT
  public:
    ExitBannerWindow(const QImage& picture, std::string link, QWidget* parent = nullptr);

    // The close glyph's place: 21 x 21, 8 pixels from the top, 9 from the right.
    QRect closeGlyphRect() const;

    // Shows the window and, on GNOME's Wayland compositor, asks it to centre
    // the window on its output (a Wayland window cannot place itself).
    void setVisible(bool visible) override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void imgBannerClick();
    void CloseClick();

    QImage picture_;
    QImage closeGlyph_;
    std::string link_;
    bool centringAsked_ = false;
};

// A 21 x 21 close glyph: a red square with rounded corners and a white cross;
// the corners are transparent.
QImage drawCloseGlyph();

}  // namespace glimmora
