#pragma once
// SaverWindow: the main window of a full-screen or presentation run. It covers
// the primary screen and has a window of its own (ui/output_window.h) cover
// every other output, from the show's first frame to its end, outputs that
// come and go during the show included; shows the running show
// (slideshow/show.h) on their screen widgets, each at its device pixels, hands every input event to
// the run's session (run/saver_session.h) and, in a presentation, holds the control strip. It is
// the engine's WindowHost; the algorithms are the engine's, this class adapts Qt to them.

#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/bitmap_pool.h"
#include "core/clock.h"
#include "core/random.h"
#include "exit/password_verifier.h"
#include "platform/gst_media_player.h"
#include "platform/qt_desktop_capture.h"
#include "platform/qt_screen.h"
#include "platform/qt_text_renderer.h"
#include "platform/qt_timer.h"
#include "run/saver_session.h"
#include "settings/saver_data.h"
#include "slideshow/show.h"
#include "slideshow/window_host.h"

namespace glimmora {

class OutputWindow;
class PresentationStrip;
class XWindowWatcher;

class SaverWindow final : public QWidget, private WindowHost {
    Q_OBJECT
  public:
    // data: the package and settings read at start (kept for the whole run).
    // hackWindow: XScreenSaver's display mode, drawing into that X11 window (0:
    // over the root window); the daemon owns the input, so no input ends the run.
    SaverWindow(SaverData& data, bool presentation, std::string programPath,
                std::optional<uint64_t> hackWindow = std::nullopt);
    ~SaverWindow() override;

    // The arguments a restart of the program passes (minimising a show starts
    // the program again): --package FILE when the package is not the program's own.
    void setRestartArguments(std::vector<std::string> arguments) {
        restartArguments_ = std::move(arguments);
    }
    // Ends the run as closing it would, but without the exit link and the exit
    // banner: the system, not the user, ends it (a signal, the daemon, the
    // host window going away).
    void terminate();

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
    // WindowHost
    void closeWindow() override { close(); }
    void hideWindow() override;
    void setSystemCursorVisible(bool visible) override;
    ScreenPoint cursorPosition() const override;
    void setStripVisible(bool visible) override;
    void setActionEnabled(PresentationAction action, bool enabled) override;
    void startSelfAgain() override;
    void openAddress(const std::string& address) override;
    void showExitBanner() override;
    void setCurrentPictureAsWallpaper() override;
    void stopMedia(bool deleteMelodyFile) override;
    int32_t currentMelodyIndex() const override { return show_->currentMelodyIndex(); }
    void deleteTempFile(const std::string& name) override;
    // Only a configuration run stores settings, and it has a window of its own.
    void writeSettings() override {}

    void hideCursorOnEntry();
    // A window of the show, on the primary or another output.
    bool isShowWindow(const QObject* window) const;
    void repaintShowWindow(const QObject* window);
    // A window over screen, given to the show; covering it at once when covered.
    void addOutput(QScreen* screen, bool cover);
    void removeOutput(QScreen* screen);
    // Follows the outputs that come and go while the show runs.
    void followOutputs();
    // Tells the show the new device size of a screen widget.
    void screenResized(ScreenWidget& widget);
    void removeExitFilter();
    void startInHackWindow();
    // The show's screens put their pixels on the X server themselves (a step
    // then reaches the screen when it is due); what shows over the first one
    // (the control strip, the video panel) gets a window of its own to stay
    // above it.
    void presentScreensDirectly();
    // Hands the strip a click that the X server gave the screen beneath it;
    // true when it did.
    bool passedToStrip(QObject* watched, QEvent& event);
    void showWallpaperNotice();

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
    // The windows over the other outputs.
    std::vector<std::unique_ptr<OutputWindow>> outputs_;
    std::unique_ptr<QtTimer> slideTimer_;
    std::unique_ptr<QtTimer> hideTimer_;
    std::unique_ptr<QtTimer> gifTimer_;
    // Music, item sounds and video items; the clip is drawn over the show.
    std::unique_ptr<GstMediaPlayer> musicPlayer_;
    std::unique_ptr<GstMediaPlayer> enterSoundPlayer_;
    std::unique_ptr<GstMediaPlayer> videoPlayer_;
    std::unique_ptr<ShowMedia> media_;
    std::unique_ptr<Show> show_;
    DesktopLockerPasswordVerifier verifier_;
    std::unique_ptr<SaverSession> session_;
    PresentationStrip* strip_ = nullptr;
    bool filterInstalled_ = false;
    bool activatedOnce_ = false;
    // On Wayland: a pointer event with a position has reached one of the
    // show's windows (where the pointer rests is known from then on).
    bool pointerSeen_ = false;
    bool cursorHidden_ = false;  // the blank override cursor is set
    std::optional<uint64_t> hackWindow_;
    XWindowWatcher* hackWindowWatcher_ = nullptr;
    std::vector<std::string> restartArguments_;
    bool terminating_ = false;
};

}  // namespace glimmora
