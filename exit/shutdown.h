#pragma once
// The end of a run, in two stages.
//
// FinishScreenSaver(exit) is the request to end a full-screen or presentation
// run; the exit filter makes it for every event (with its decision), the slide
// timer and the end of a transition make it when TransAbort is set. It asks
// for the confirmation, stops the media players and deletes their files, and
// closes the main window; while a transition plays it raises TransAbort and
// TransNoFinalCopy instead and lets the transition's end (the driver's
// RestartTimer) repeat the request.
//
// FormClose is the main window's close event, common to every run mode and run
// once: it stops the show, hides the window, releases the screen-saver state,
// opens the exit link (show runs) or writes the settings (configuration runs),
// frees the show's pictures and shows the exit banner, at most once per program.
//
// The user interface calls FormClose from its close event and FormDestroy when
// the window is destroyed, and implements ShutdownHost and MediaStopHooks.
// Errors of the individual steps are dropped, one step at a time, so that a
// failing player or file never keeps the run from ending.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "exit/password_verifier.h"
#include "slideshow/driver.h"
#include "slideshow/run_flags.h"
#include "trans/transition_state.h"

namespace glimmora {

// The three media players and the GIF animation, as the end of a run stops them.
class MediaStopHooks {
  public:
    virtual ~MediaStopHooks() = default;
    virtual void StopGif() = 0;
    // Video items: end-of-play notification off, close, delete its file if it has one.
    virtual void StopVideo() = 0;
    // Music: notification off, close; delete its file when deleteFile and it has one.
    virtual void StopMusic(bool deleteFile) = 0;
    // Item sounds: close, delete its file if it has one.
    virtual void StopItemSound() = 0;
};

// What the show holds until its end, freed by FormClose in this order.
enum class ShowObject {
    Backdrop,
    GifBase,
    BackdropPicture,
    Logo,
    CurrentPicture,
    Mask,
    SecondMonitorWindow,  // only when the dual-monitor flag is set
    ItemTable,
};

class ShutdownHost {
  public:
    virtual ~ShutdownHost() = default;
    // Closes the main window; its close event calls FormClose.
    virtual void CloseMainWindow() = 0;
    virtual void HideMainWindow() = 0;
    // The cursor switch: visible.
    virtual void ShowCursor() = 0;
    // Deletes a file of the private temporary folder by its fixed name.
    virtual void DeleteTempFile(const std::string& name) = 0;
    // Restores the system's screen-saver state; later confirmations are skipped.
    virtual void ReleaseScreenSaverComponent() = 0;
    virtual void OpenAddress(const std::string& address) = 0;
    virtual void WriteSettings() = 0;
    virtual void FreeShowObject(ShowObject object) = 0;
    // Shows the exit banner window, modally.
    virtual void ShowExitBanner() = 0;
    virtual void UnregisterHotKeys() = 0;
    virtual void FreeCaptionTable() = 0;
    // The music's current melody index (into the package's melody records).
    virtual int32_t CurrentMelodyIndex() const = 0;
};

// What the end of a run needs to know of the package and the settings.
struct ShutdownFacts {
    std::string ExitLink;                 // opened when a show run closes; may be empty
    int32_t ExitBannerStoredSize = 0;     // > 0: the package has an exit banner
    std::vector<std::string> melodyExts;  // the melody records' extensions
    bool customPlaylistInUse = false;     // the user's own files are never deleted
};

class ShutdownSequencer {
  public:
    ShutdownSequencer(ShutdownFacts facts, SlideshowDriver& driver, TransitionState& transition,
                      RunFlags& runFlags, PasswordVerifier& verifier, MediaStopHooks& media,
                      ShutdownHost& host);

    void FinishScreenSaver(bool exit);
    void FormClose();
    void FormDestroy();
    // Shows the exit banner the first time it is called after the main window
    // closed, when the package has one; other calls do nothing.
    void DisplayExitBanner();

    bool closed() const { return closed_; }
    // The run closed while a transition played and the banner still waits for
    // the transition's end; a user interface that ends its loop before that
    // end arrives calls DisplayExitBanner itself once the transition is idle.
    bool exitBannerPending() const;

    // Receives the short trace texts of the end of a run; may be empty.
    void setTraceHook(std::function<void(std::string_view)> hook) { trace_ = std::move(hook); }

  private:
    void trace(std::string_view text) const;
    void stopMedia();
    void freeShowObjects();

    ShutdownFacts facts_;
    SlideshowDriver& driver_;
    TransitionState& transition_;
    RunFlags& runFlags_;
    PasswordVerifier& verifier_;
    MediaStopHooks& media_;
    ShutdownHost& host_;
    bool componentAlive_ = true;
    bool closed_ = false;
    bool bannerShown_ = false;
    std::function<void(std::string_view)> trace_;
};

}  // namespace glimmora
