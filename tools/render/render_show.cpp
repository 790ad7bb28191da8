// glimmora-render show: a whole show under a virtual clock. The real slideshow
// driver, LoadImage, transition runner, GIF animation and media players (virtual
// ones, see render_media.h, which also writes DIR/audio.log) paint onto an
// off-screen picture; a PNG is written at every change of the screen (or at a
// fixed rate with --fps), named by the virtual milliseconds since the start. Changes within one
// millisecond make one file: the screen as it stands at that millisecond's end.

#include <QDir>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "core/bitmap_pool.h"
#include "core/clock.h"
#include "core/random.h"
#include "core/virtual_timer.h"
#include "platform/qt_picture_decoder.h"
#include "platform/qt_text_renderer.h"
#include "settings/memory_settings_store.h"
#include "settings/saver_data.h"
#include "slideshow/show.h"
#include "tools/render/commands.h"
#include "tools/render/png_io.h"
#include "tools/render/render_media.h"
#include "trans/headless_surface.h"

namespace glimmora::render {

namespace {

// The screen of the show, with the frame writer watching it. Draws come from the
// user-interface side (an immediate show) or from the transition worker (its
// steps); both are serialised with the writer.
class RecordingSurface final : public Surface {
  public:
    RecordingSurface(Bitmap32& screen, VirtualClock& clock, uint32_t start, std::string folder,
                     double fps)
        : headless_(screen),
          screen_(screen),
          clock_(clock),
          start_(start),
          folder_(std::move(folder)),
          frameInterval_(fps > 0 ? 1000.0 / fps : 0) {}

    void draw(const Bitmap32& picture, const Rect& srcRect, const Rect& dstRect) override {
        std::lock_guard lock(mutex_);
        headless_.draw(picture, srcRect, dstRect);
        dirty_ = true;
    }
    void grab(Bitmap32& into) override {
        std::lock_guard lock(mutex_);
        headless_.grab(into);
    }
    void stepPainted() override { settle(); }
    void transitionPainted() override { settle(); }

    // Writes what the screen shows now: at a change (every-change mode), or every
    // frame time that has passed (fixed-rate mode).
    void settle() {
        std::lock_guard lock(mutex_);
        const uint64_t now = elapsed();
        if (frameInterval_ <= 0) {
            if (dirty_) write(now);
        } else {
            while (nextFrame_ <= double(now)) {
                write(uint64_t(std::llround(nextFrame_)));
                nextFrame_ += frameInterval_;
            }
        }
        dirty_ = false;
    }
    // Fixed-rate mode: the frames up to the end of the show.
    void finish(uint64_t end) {
        std::lock_guard lock(mutex_);
        while (frameInterval_ > 0 && nextFrame_ < double(end)) {
            write(uint64_t(std::llround(nextFrame_)));
            nextFrame_ += frameInterval_;
        }
    }
    int written() const { return written_; }
    bool failed() const { return failed_; }

  private:
    uint64_t elapsed() const { return uint32_t(clock_.tickCount() - start_); }
    // A second write in the same millisecond replaces that millisecond's file.
    void write(uint64_t milliseconds) {
        char name[64];
        std::snprintf(name, sizeof name, "/frame-%09llu.png",
                      static_cast<unsigned long long>(milliseconds));
        if (!savePng(screen_, folder_ + name)) failed_ = true;
        if (written_ == 0 || milliseconds != lastWritten_) ++written_;
        lastWritten_ = milliseconds;
    }

    HeadlessSurface headless_;
    Bitmap32& screen_;
    VirtualClock& clock_;
    uint32_t start_;
    std::string folder_;
    double frameInterval_;
    double nextFrame_ = 0;
    bool dirty_ = false;
    bool failed_ = false;
    int written_ = 0;  // files, one per millisecond written
    uint64_t lastWritten_ = 0;
    std::mutex mutex_;
};

int usage() {
    std::fprintf(
        stderr,
        "usage: glimmora-render show FILE --size WxH --seconds S --out DIR [--seed N] [--fps R]\n");
    return 2;
}

}  // namespace

int runShow(const Arguments& arguments) {
    std::string file, out;
    int width = 0, height = 0;
    double seconds = -1, fps = 0;
    uint64_t seed = 1;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (a == "--size" && hasValue) {
            if (!parseSize(arguments[++i], width, height)) return usage();
        } else if (a == "--seconds" && hasValue) {
            seconds = std::atof(arguments[++i].c_str());
        } else if (a == "--out" && hasValue) {
            out = arguments[++i];
        } else if (a == "--seed" && hasValue) {
            seed = std::strtoull(arguments[++i].c_str(), nullptr, 10);
        } else if (a == "--fps" && hasValue) {
            fps = std::atof(arguments[++i].c_str());
            if (!(fps > 0)) return usage();
        } else if (file.empty() && !a.starts_with("--")) {
            file = a;
        } else {
            return usage();
        }
    }
    if (file.empty() || out.empty() || width <= 0 || !(seconds >= 0)) return usage();
    if (!QDir().mkpath(QString::fromStdString(out))) {
        std::fprintf(stderr, "glimmora-render: cannot create %s\n", out.c_str());
        return 1;
    }

    MemorySettingsStore store;  // the package's own defaults, not the user's settings
    Random random(seed);
    SaverData data;
    const SaverLoad load = loadSaver(file, ReadMode::Full, false, store, random, data);
    if (!load.ok) {
        std::fprintf(stderr, "glimmora-render: %s: %s\n", file.c_str(), load.error.c_str());
        return 1;
    }

    VirtualClock clock(1000);
    VirtualTimerScheduler scheduler(clock);
    BitmapPool pool;
    Bitmap32 screen(width, height);
    screen.fill(kOpaqueBlack);
    RecordingSurface surface(screen, clock, clock.tickCount(), out, fps);
    InlineDispatcher ui;
    PictureDecoderRegistry decoders;
    registerEngineDecoders(decoders);
    registerQtPictureDecoders(decoders);
    QtTextRenderer text(96);
    VirtualTimer& slideTimer = scheduler.createTimer();
    VirtualTimer& gifTimer = scheduler.createTimer();
    RenderMedia media(scheduler, out + "/audio.log");
    if (!media.ok()) {
        std::fprintf(stderr, "glimmora-render: cannot write %s/audio.log\n", out.c_str());
        return 1;
    }
    RunFlags runFlags;
    runFlags.show = true;

    Show show(data, runFlags,
              {surface, ui, clock, random, pool, slideTimer, decoders, text, nullptr, nullptr,
               &media.media(), &gifTimer},
              width, height);
    slideTimer.setTickHandler([&] { show.driver().TimerTimer(); });
    gifTimer.setTickHandler([&] { show.gifAnimator()->GifTimerTimer(); });
    media.attach(show, surface);
    std::string error;
    if (!show.prepare(&error)) {
        std::fprintf(stderr, "glimmora-render: %s: %s\n", file.c_str(), error.c_str());
        return 1;
    }
    show.start();
    surface.settle();

    const uint64_t end = uint64_t(std::llround(seconds * 1000));
    while (scheduler.now() < end) {
        if (!scheduler.runNext(uint32_t(end - scheduler.now()))) break;
        // A transition runs on its worker, moving the virtual clock step by step.
        show.runner().WaitUntilIdle();
        surface.settle();
    }
    surface.finish(end);
    std::printf("%d frames in %s\n", surface.written(), out.c_str());
    return surface.failed() ? 1 : 0;
}

}  // namespace glimmora::render
