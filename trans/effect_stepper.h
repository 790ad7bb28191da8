#pragma once
// EffectStepper: one effect, set up and ready to paint its steps. The contract
// between a family and the transition context is written at the top of
// trans/transition_context.h.

#include <cstdint>

namespace glimmora {

// When the context tests TransAbort and TransSkip around the steps of an effect.
// Each family's stepper names one: it decides at which step a skip or an abort
// takes effect, so it is part of what the effect shows (the per-step checksums
// record it for every effect).
enum class StopCheck : uint8_t {
    // After each step: the effect ends once step() says no more steps follow or
    // a flag is set, without waiting out the last frame.
    AfterStep,
    // Before each step: a flag set before the first step paints nothing; every
    // step, the last one too, is followed by its frame wait.
    BeforeStep,
    // Before each step but the first, which is always painted; every step is
    // followed by its frame wait.
    BeforeLaterSteps,
};

class EffectStepper {
  public:
    explicit EffectStepper(StopCheck stopCheck) : stopCheck_(stopCheck) {}
    virtual ~EffectStepper() = default;
    EffectStepper(const EffectStepper&) = delete;
    EffectStepper& operator=(const EffectStepper&) = delete;

    // Paints one step; true when more steps follow.
    virtual bool step() = 0;

    StopCheck stopCheck() const { return stopCheck_; }

  private:
    StopCheck stopCheck_;
};

}  // namespace glimmora
