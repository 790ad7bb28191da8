#pragma once
// RunEnd: the end of a full-screen or presentation run, as the slideshow
// driver and the exit filter ask for it. The shutdown sequencer
// (exit/shutdown.h) implements it; both hold it directly, with nothing
// relaying between them.

namespace glimmora {

class RunEnd {
  public:
    virtual ~RunEnd() = default;
    // The request to end the run; exit: the user asked to leave (it may ask
    // for the confirmation).
    virtual void FinishScreenSaver(bool exit) = 0;
    // The exit banner, once the main window has closed.
    virtual void DisplayExitBanner() = 0;
};

}  // namespace glimmora
