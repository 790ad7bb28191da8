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

struct ShowObjectStep {
    ShowObject object;
    const char* traceText;  // nullptr: freed without a trace text
};

constexpr ShowObjectStep kShowObjectSteps[] = {
    {ShowObject::Backdrop, "Freeing backg"},          {ShowObject::GifBase, "Freeing gifbackg"},
    {ShowObject::BackdropPicture, "Freeing bgimg"},   {ShowObject::Logo, "Freeing logo"},
    {ShowObject::CurrentPicture, "Freeing MemImage"}, {ShowObject::Mask, nullptr},
    {ShowObject::SecondMonitorWindow, nullptr},       {ShowObject::ItemTable, nullptr},
};

}  // namespace

ShutdownSequencer::ShutdownSequencer(ShutdownFacts facts, SlideshowDriver& driver,
                                     TransitionState& transition, RunFlags& runFlags,
                                     PasswordVerifier& verifier, MediaStopHooks& media,
                                     ShutdownHost& host)
    : facts_(std::move(facts)),
      driver_(driver),
      transition_(transition),
      runFlags_(runFlags),
      verifier_(verifier),
      media_(media),
      host_(host) {}

void ShutdownSequencer::trace(std::string_view text) const {
    if (trace_) trace_(text);
}

void ShutdownSequencer::stopMedia() {
    ignoringErrors([&] { media_.StopGif(); });
    ignoringErrors([&] { media_.StopVideo(); });
    ignoringErrors([&] { media_.StopMusic(!facts_.customPlaylistInUse); });
    ignoringErrors([&] { media_.StopItemSound(); });
}

void ShutdownSequencer::FinishScreenSaver(bool exit) {
    if (exit && !transition_.TransBusy) {
        // The timer and the exit filter rest while the confirmation is asked.
        driver_.Suspend();
        if (componentAlive_) {
            bool granted = false;
            ignoringErrors([&] { granted = verifier_.VerifyPassword(); });
            if (!granted) exit = false;
        }
        driver_.Resume();
    }
    if (!exit) return;
    trace("FinishScreenSaver");
    stopMedia();
    if (!transition_.TransBusy) {
        host_.CloseMainWindow();
    } else {
        // The transition stops at its next step and leaves the screen as it is;
        // its end repeats this request (RestartTimer).
        transition_.TransNoFinalCopy = true;
        transition_.TransAbort = true;
    }
    trace("FinishScreenSaver done");
}

void ShutdownSequencer::freeShowObjects() {
    for (const ShowObjectStep& step : kShowObjectSteps) {
        if (step.object == ShowObject::SecondMonitorWindow && !runFlags_.dualMonitor) continue;
        if (step.traceText) trace(step.traceText);
        ignoringErrors([&] { host_.FreeShowObject(step.object); });
    }
}

void ShutdownSequencer::FormClose() {
    if (closed_) return;
    closed_ = true;
    trace("Form CLose");

    transition_.TransAbort = true;
    driver_.timer().setEnabled(false);
    ignoringErrors([&] { host_.HideMainWindow(); });
    ignoringErrors([&] { host_.ShowCursor(); });
    ignoringErrors([&] { host_.DeleteTempFile(std::string(kDataFileName)); });
    ignoringErrors([&] { host_.ReleaseScreenSaverComponent(); });
    componentAlive_ = false;
    trace("Screensaver freed");

    if (!runFlags_.preview) {
        trace("Delete snd files");
        const int32_t melody = host_.CurrentMelodyIndex();
        // A negative index names no melody record (and no file of ours).
        if (melody >= 0 && size_t(melody) < facts_.melodyExts.size() &&
            !facts_.customPlaylistInUse) {
            const std::string name =
                std::string(kMelodyFilePrefix) + facts_.melodyExts[size_t(melody)];
            ignoringErrors([&] { host_.DeleteTempFile(name); });
        }
        trace("Extradata exitlink stuff");
        if (runFlags_.show) {
            if (!facts_.ExitLink.empty()) {
                ignoringErrors([&] { host_.OpenAddress(facts_.ExitLink); });
            }
        } else {
            ignoringErrors([&] { host_.WriteSettings(); });
        }
    }

    if (runFlags_.show) {
        freeShowObjects();
        if (!runFlags_.preview && facts_.ExitBannerStoredSize > 0 && !transition_.TransBusy) {
            trace("Displaying exit banner");
            DisplayExitBanner();
        }
    }
}

void ShutdownSequencer::DisplayExitBanner() {
    // Only a run that has really ended shows the banner: the end of a
    // transition asks for it also when the confirmation was refused.
    if (!closed_ || bannerShown_) return;
    bannerShown_ = true;
    if (facts_.ExitBannerStoredSize <= 0) return;
    ignoringErrors([&] { host_.ShowExitBanner(); });
}

bool ShutdownSequencer::exitBannerPending() const {
    return closed_ && !bannerShown_ && runFlags_.show && !runFlags_.preview &&
           facts_.ExitBannerStoredSize > 0;
}

void ShutdownSequencer::FormDestroy() {
    trace("Form Destroy");
    ignoringErrors([&] { host_.UnregisterHotKeys(); });
    ignoringErrors([&] { host_.FreeCaptionTable(); });
}

}  // namespace glimmora
