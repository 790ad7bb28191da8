#pragma once
// A WindowHost that writes down what the engine asks of the window, one short
// note per call, and holds the state a test sets or reads (cursor position,
// strip, button states). closeWindow runs onClose, the window's close event.

#include <algorithm>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "slideshow/window_host.h"

namespace glimmora::test {

class RecordingWindow : public WindowHost {
  public:
    void closeWindow() override {
        note("close");
        if (onClose) onClose();
    }
    void hideWindow() override { note("hide"); }
    void setSystemCursorVisible(bool visible) override { note(visible ? "cursor" : "-cursor"); }
    ScreenPoint cursorPosition() const override { return cursor; }
    void setStripVisible(bool visible) override {
        stripVisible = visible;
        note(visible ? "strip" : "-strip");
    }
    void setActionEnabled(PresentationAction action, bool enabled) override {
        actionEnabled[action] = enabled;
    }
    void startSelfAgain() override { note("start self"); }
    void openAddress(const std::string& address) override { note("open " + address); }
    void showExitBanner() override { note("banner"); }
    void setCurrentPictureAsWallpaper() override { note("wallpaper"); }
    void stopMedia(bool deleteMelodyFile) override {
        note(deleteMelodyFile ? "stop media+delete melody" : "stop media");
        if (stopMediaThrows) throw std::runtime_error("player gone");
    }
    int32_t currentMelodyIndex() const override { return melodyIndex; }
    void deleteTempFile(const std::string& name) override { note("delete " + name); }
    void writeSettings() override { note("write settings"); }

    void note(std::string what) { log.push_back(std::move(what)); }
    size_t count(const std::string& what) const {
        return size_t(std::count(log.begin(), log.end(), what));
    }

    std::vector<std::string> log;
    std::function<void()> onClose;
    ScreenPoint cursor{960, 540};
    bool stripVisible = false;
    std::map<PresentationAction, bool> actionEnabled;
    int32_t melodyIndex = -1;
    bool stopMediaThrows = false;
};

}  // namespace glimmora::test
