#pragma once
// TSSWindow: the main window of a full-screen or presentation run. It covers
// the primary screen, shows the running show (slideshow/show.h) on its screen
// widget, passes every input event through the exit filter, carries out the
// end of the run (exit/shutdown.h) and, in a presentation, holds the control
// strip. The algorithms are the engine's; this class adapts Qt to them.

#include <QWidget>
#include <memory>

#include "core/bitmap_pool.h"
#include "core/clock.h"
#include "core/random.h"
#include "exit/cursor_switch.h"
#include "exit/exit_filter.h"
#include "exit/password_verifier.h"
#include "exit/shutdown.h"
#include "platform/qt_desktop_capture.h"
#include "platform/qt_screen.h"
#include "platform/qt_slide_timer.h"
#include "platform/qt_text_renderer.h"
#include "settings/saver_data.h"
#include "slideshow/presentation_controls.h"
#include "slideshow/show.h"

namespace glimmora {

class PresentationStrip;

class SaverWindow final : public QWidget,
                          private ShowObserver,
                          private ExitFilterActions,
                          private ShutdownHost,
                          private MediaStopHooks,
                          private PresentationView,
                          private CursorVisibility {
    Q_OBJECT
  public:
    // data: the package and settings read at start (kept for the whole run).
    SaverWindow(SaverData& data, bool presentation, std::string programPath);
    ~SaverWindow() override;

    // Builds the backdrop and the logo; false (with a reason) when the package's
    // backdrop picture cannot be read: the run then fails like any unreadable package.
    bool prepare(std::string* error);
    // Shows the window over the primary screen and starts the show.
    void start();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    // ShowObserver / ExitFilterActions
    void FinishScreenSaver(bool exit) override;
    void DisplayExitBanner() override;
    void SetCurrentImageAsWallpaper() override;
    void ShowControlStrip() override;
    void ActNextExecute() override;
    void ShowCursor() override;
    // ShutdownHost
    void CloseMainWindow() override;
    void HideMainWindow() override;
    void DeleteTempFile(const std::string& name) override;
    void ReleaseScreenSaverComponent() override;
    void OpenAddress(const std::string& address) override;
    void WriteSettings() override {}
    void FreeShowObject(ShowObject) override {}
    void ShowExitBanner() override;
    void UnregisterHotKeys() override {}
    void FreeCaptionTable() override {}
    int32_t CurrentMelodyIndex() const override { return -1; }
    // MediaStopHooks: no media players in this show yet.
    void StopGif() override {}
    void StopVideo() override {}
    void StopMusic(bool) override {}
    void StopItemSound() override {}
    // PresentationView
    void setStripVisible(bool visible) override;
    void setActionEnabled(PresentationAction action, bool enabled) override;
    void setCursorVisible(bool visible) override { cursor_.set(visible); }
    ScreenPoint cursorPosition() const override;
    void hideMainWindow() override { hide(); }
    void closeMainWindow() override { close(); }
    void startSelfAgain() override;
    // CursorVisibility
    void setSystemCursorVisible(bool visible) override;

    void removeExitFilter();

    SaverData& data_;
    std::string programPath_;
    RunFlags runFlags_;
    SystemClock clock_;
    Random random_;
    BitmapPool pool_;
    QtUiDispatcher ui_;
    PictureDecoderRegistry decoders_;
    QtTextRenderer text_;
    QtDesktopCapture desktop_;
    ScreenWidget* screen_ = nullptr;
    std::unique_ptr<QtSurface> surface_;
    // The second monitor's window, when the show uses two monitors.
    std::unique_ptr<QWidget> secondWindow_;
    std::unique_ptr<QtSurface> secondSurface_;
    std::unique_ptr<QtSlideTimer> slideTimer_;
    std::unique_ptr<QtSlideTimer> hideTimer_;
    std::unique_ptr<Show> show_;
    CursorSwitch cursor_;
    std::unique_ptr<ExitFilter> exitFilter_;
    DesktopLockerPasswordVerifier verifier_;
    std::unique_ptr<ShutdownSequencer> shutdown_;
    PresentationStrip* strip_ = nullptr;
    std::unique_ptr<PresentationControls> controls_;
    bool filterInstalled_ = false;
    bool activatedOnce_ = false;
};

}  // namespace glimmora
