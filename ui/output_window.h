#pragma once
// OutputWindow: the show's window on one output besides the primary: a
// borderless black window over that screen, kept on top, holding one screen
// widget of the output's size. It shows every picture the show gives this
// output (the show's pictures go to the outputs in turn), or the backdrop.

#include <QWidget>
#include <memory>

#include "platform/qt_screen.h"

class QScreen;

namespace glimmora {

class OutputWindow final : public QWidget {
    Q_OBJECT
  public:
    explicit OutputWindow(QScreen* screen);
    ~OutputWindow() override;

    QScreen* outputScreen() const { return screen_; }
    ScreenWidget& screenWidget() { return *widget_; }
    QtSurface& surface() { return *surface_; }
    // Covers the output: full screen on it (a Wayland window cannot place
    // itself), or placed over it on X11.
    void cover();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QScreen* screen_;
    ScreenWidget* widget_;
    std::unique_ptr<QtSurface> surface_;
};

}  // namespace glimmora
