#pragma once
// The effect list's live preview on screen: the lowered frame "Panel3" around
// the 119 x 95 preview surface "ImgPreviewTrans", the two preview pictures from
// the program's resources, the transition runner that plays the previews on
// their own worker thread (each step is copied onto the surface on the GUI
// thread, so the dialog stays responsive), and the 200 ms preview timer.
// The rules are EffectPreview's (run/effect_preview.h).

#include <QFrame>
#include <QTimer>
#include <functional>
#include <memory>

#include "core/bitmap_pool.h"
#include "core/clock.h"
#include "core/random.h"
#include "platform/qt_screen.h"
#include "run/effect_preview.h"
#include "trans/transition_runner.h"

namespace glimmora {

class EffectPreviewFrame final : public QFrame {
    Q_OBJECT
  public:
    static constexpr int kWidth = 119, kHeight = 95;

    // selectedEffectIndex: the effect list's selection (-1: none), read at each tick.
    EffectPreviewFrame(std::function<int()> selectedEffectIndex, QWidget* parent = nullptr);
    ~EffectPreviewFrame() override;

    // A click on an item of the effect list.
    void effectClicked() { preview_->lbEffectsClick(); }
    // Stops a running preview at its next step and waits for its end.
    void stop();

    TransitionState& transitionState() { return runner_.state(); }
    ScreenWidget& surfaceWidget() { return *screen_; }

  private:
    std::function<int()> selectedEffectIndex_;
    SystemClock clock_;
    Random random_;
    BitmapPool pool_;
    QtUiDispatcher ui_;
    TransitionRunner runner_;
    ScreenWidget* screen_;
    std::unique_ptr<QtSurface> surface_;
    std::unique_ptr<EffectPreview> preview_;
    QTimer timer_;
};

// The two preview pictures of the program's resources (119 x 95 each),
// scaled smoothly to size (the preview's device pixels).
Bitmap32 previewPictureA(QSize size = QSize(EffectPreviewFrame::kWidth,
                                            EffectPreviewFrame::kHeight));
Bitmap32 previewPictureB(QSize size = QSize(EffectPreviewFrame::kWidth,
                                            EffectPreviewFrame::kHeight));

}  // namespace glimmora
