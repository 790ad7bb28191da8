/*
 * Builds the objects of a run around one shared cursor switch and one shutdown sequencer, and
 * passes the exit filter's requests on. Through the private ExitFilterActions overrides these
 * reach the presentation controls, the cursor or the window. sessionConfigFor draws the
 * configuration from the loaded data beforehand.
 */
#include "run/saver_session.h"

namespace glimmora {

SessionConfig sessionConfigFor(const SaverData& data) {
    SessionConfig config;
    config.facts.ExitLink = data.package.texts.ExitLink();
    config.facts.ExitBannerStoredSize = data.package.header.ExitBannerStoredSize;
    for (const MelodyRecord& melody : data.package.melodies)
        config.facts.melodyExts.push_back(melody.Ext);
    config.facts.customPlaylistInUse = data.settings.UseCustomPlaylist;
    const EffectiveSettings& s = data.settings;
    // A presentation's settings are ESC only already (loadSaver).
    config.exit = effectiveExitSettings(
        {s.ExitMouseMove, s.ExitMouseButton, s.ExitKeyboard, s.ExitESC}, false);
    config.wallpaperKeyAllowed = data.package.header.WallpaperKeyAllowed != 0;
    return config;
}

// Members are built in the order the class declares them, and later ones receive references to
// earlier ones: cursor_ must precede shutdown_, and shutdown_ must precede exitFilter_.
SaverSession::SaverSession(SessionConfig config, SessionShow show, WindowHost& window,
                           PasswordVerifier& verifier, Timer* hideTimer, Rect screen)
    : window_(window),
      cursor_(window),
      shutdown_(std::move(config.facts), show.driver, show.transition, show.runFlags, verifier,
                window, cursor_),
      exitFilter_(config.exit, show.runFlags, config.wallpaperKeyAllowed,
                  static_cast<ExitFilterActions&>(*this), shutdown_) {
    show.driver.setRunEnd(&shutdown_);
    if (show.runFlags.presentation && hideTimer) {
        // The strip is computed from the size alone, then moved to the screen's corner: on a
        // screen starting at x = 1920 it shifts right by 1920.
        const Rect strip =
            controlStripRect(screen.width(), screen.height()).translated(screen.left, screen.top);
        controls_ =
            std::make_unique<PresentationControls>(show.driver, show.transition, show.runFlags,
                                                   *hideTimer, show.clock, window, cursor_, strip);
        exitFilter_.setStripRect(strip);
    }
}

void SaverSession::start() {
    if (controls_) controls_->start();
}

void SaverSession::SetCurrentImageAsWallpaper() {
    window_.setCurrentPictureAsWallpaper();
}

// Without controls_ (no presentation, or no timer given) the request is dropped.
void SaverSession::showControlStrip() {
    if (controls_) controls_->showControlStrip();
}

void SaverSession::ActNextExecute() {
    if (controls_) controls_->ActNextExecute();
}

void SaverSession::showCursor() {
    cursor_.set(true);
}

}  // namespace glimmora
