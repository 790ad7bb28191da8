#include "exit/shutdown.h"

#include <utility>

#include "package/temp_folder.h"

namespace glimmora {

namespace {

// Runs one step of the end of a run; whatever it throws is dropped.
template <typename Step>
void ignoringErrors(Step&& step) {
    try {
        step();
    } catch (...) {
    }
}

}  // namespace

ShutdownSequencer::ShutdownSequencer(ShutdownFacts facts, SlideshowDriver& driver,
                                     TransitionState& transition, RunFlags& runFlags,
                                     PasswordVerifier& verifier, WindowHost& window,
                                     CursorSwitch& cursor)
    : facts_(std::move(facts)),
      driver_(driver),
      transition_(transition),
      runFlags_(runFlags),
      verifier_(verifier),
      window_(window),
      cursor_(cursor) {}

void ShutdownSequencer::trace(std::string_view text) const {
    if (trace_) trace_(text);
}

void ShutdownSequencer::FinishScreenSaver(bool exit) {
    if (exit && !transition_.TransBusy) {
        // The timer and the exit filter rest while the confirmation is asked.
        driver_.Suspend();
        if (confirmationNeeded_) {
            bool granted = false;
            ignoringErrors([&] { granted = verifier_.verifyPassword(); });
            if (!granted) exit = false;
        }
        driver_.Resume();
    }
    if (!exit) return;
    trace("FinishScreenSaver");
    ignoringErrors([&] { window_.stopMedia(!facts_.customPlaylistInUse); });
    if (!transition_.TransBusy) {
        window_.closeWindow();
    } else {
        // The transition stops at its next step and leaves the screen as it is;
        // its end repeats this request (RestartTimer).
        transition_.TransNoFinalCopy = true;
        transition_.TransAbort = true;
    }
    trace("FinishScreenSaver done");
}

void ShutdownSequencer::FormClose() {
    if (closed_) return;
    closed_ = true;
    trace("Form CLose");

    transition_.TransAbort = true;
    driver_.timer().setEnabled(false);
    ignoringErrors([&] { window_.hideWindow(); });
    ignoringErrors([&] { cursor_.set(true); });
    ignoringErrors([&] { window_.deleteTempFile(std::string(kDataFileName)); });
    // The run has ended: a later request to end it asks for no confirmation.
    confirmationNeeded_ = false;

    if (!runFlags_.preview) {
        trace("Delete snd files");
        const int32_t melody = window_.currentMelodyIndex();
        // A negative index names no melody record (and no file of ours).
        if (melody >= 0 && size_t(melody) < facts_.melodyExts.size() &&
            !facts_.customPlaylistInUse) {
            const std::string name =
                std::string(kMelodyFilePrefix) + facts_.melodyExts[size_t(melody)];
            ignoringErrors([&] { window_.deleteTempFile(name); });
        }
        trace("Extradata exitlink stuff");
        if (runFlags_.show) {
            if (!facts_.ExitLink.empty()) {
                ignoringErrors([&] { window_.openAddress(facts_.ExitLink); });
            }
        } else {
            ignoringErrors([&] { window_.writeSettings(); });
        }
    }

    if (runFlags_.show && !runFlags_.preview && facts_.ExitBannerStoredSize > 0 &&
        !transition_.TransBusy) {
        trace("Displaying exit banner");
        DisplayExitBanner();
    }
}

void ShutdownSequencer::DisplayExitBanner() {
    // Only a run that has really ended shows the banner: the end of a
    // transition asks for it also when the confirmation was refused.
    if (!closed_ || bannerShown_) return;
    bannerShown_ = true;
    if (facts_.ExitBannerStoredSize <= 0) return;
    ignoringErrors([&] { window_.showExitBanner(); });
}

bool ShutdownSequencer::exitBannerPending() const {
    return closed_ && !bannerShown_ && runFlags_.show && !runFlags_.preview &&
           facts_.ExitBannerStoredSize > 0;
}

}  // namespace glimmora
