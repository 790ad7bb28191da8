#pragma once
// PresPanel: the presentation's control strip, 193 x 41 with a raised bevel,
// holding five picture buttons bound to Play, Pause, Back, Next and Close.

#include <QFrame>
#include <QToolButton>
#include <array>
#include <functional>

#include "slideshow/presentation_controls.h"

namespace glimmora {

class PresentationStrip : public QFrame {
    Q_OBJECT
  public:
    explicit PresentationStrip(QWidget* parent = nullptr);

    // Called with the action of a clicked button.
    void setActionHandler(std::function<void(PresentationAction)> handler) {
        handler_ = std::move(handler);
    }
    void setActionEnabled(PresentationAction action, bool enabled);
    bool actionEnabled(PresentationAction action) const;

  private:
    std::array<QToolButton*, 5> buttons_{};
    std::function<void(PresentationAction)> handler_;
};

// The 28 x 28 glyph of an action: play triangle, pause bars, bar and left
// triangle, right triangle and bar, a cross.
QPixmap drawActionGlyph(PresentationAction action);

}  // namespace glimmora
