// glimmora-render show: a whole show under a virtual clock. The real slideshow
// driver, LoadImage, transition runner, GIF animation and media players (virtual
// ones, see render_media.h, which also writes DIR/audio.log) paint onto an
// off-screen picture; a PNG is written at every change of the screen (or at a
// fixed rate with --fps), named by the virtual milliseconds since the start.
// Changes within one millisecond make one file: the screen as it stands at that
// millisecond's end. With --video the frames are encoded instead, and the
// melodies, item sounds and clips as the show played them are mixed into its
// sound.
// The files are written by a pool of threads (png_frames.h) while the show runs.

#include <QDir>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>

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
#include "tools/render/held_clock_dispatcher.h"
#include "tools/render/png_frames.h"
#include "tools/render/png_io.h"
#include "tools/render/render_media.h"
#include "tools/render/sound_recording.h"
#include "tools/render/soundtrack.h"
#include "tools/render/video_writer.h"
#include "trans/headless_surface.h"

namespace glimmora::render {

namespace {

// The screen of the show, with the frame writer watching it. Draws come from the
// user-interface side (an immediate show) or from the transition worker (its
// steps); both are serialised with the writer.
class RecordingSurface final : public Surface {
  public:
    RecordingSurface(Bitmap32& screen, VirtualClock& clock, uint32_t start, FrameSink& frames,
                     double fps)
        : headless_(screen),
          screen_(screen),
          clock_(clock),
          start_(start),
          frames_(frames),
          frameInterval_(fps > 0 ? 1000.0 / fps : 0) {}

    void draw(const Bitmap32& picture, const Rect& srcRect, const Rect& dstRect) override {
        std::lock_guard lock(mutex_);
        writeFramesBeforeNow();
        headless_.draw(picture, srcRect, dstRect);
        dirty_ = true;
    }
    void showWhole(Bitmap32& picture) override {
        std::lock_guard lock(mutex_);
        writeFramesBeforeNow();
        headless_.showWhole(picture);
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
    // Fixed-rate mode: the frames up to the end of the show. Then waits for
    // the files; false when one could not be written.
    bool finish(uint64_t end) {
        std::lock_guard lock(mutex_);
        while (frameInterval_ > 0 && nextFrame_ < double(end)) {
            write(uint64_t(std::llround(nextFrame_)));
            nextFrame_ += frameInterval_;
        }
        return frames_.finish();
    }
    int written() const { return frames_.count(); }

  private:
    uint64_t elapsed() const { return uint32_t(clock_.tickCount() - start_); }
    // Fixed-rate mode, before the screen changes: the frames of the
    // milliseconds before this one show the screen as it was. (A change after
    // a quiet stretch, such as a clip's first frame after a picture's seconds,
    // must not reach back into the frames of that stretch.)
    void writeFramesBeforeNow() {
        if (frameInterval_ <= 0) return;
        const uint64_t now = elapsed();
        while (uint64_t(std::llround(nextFrame_)) < now) {
            write(uint64_t(std::llround(nextFrame_)));
            nextFrame_ += frameInterval_;
        }
    }
    // A second write in the same millisecond replaces that millisecond's file.
    void write(uint64_t milliseconds) { frames_.frame(screen_, milliseconds); }

    HeadlessSurface headless_;
    Bitmap32& screen_;
    VirtualClock& clock_;
    uint32_t start_;
    FrameSink& frames_;
    double frameInterval_;
    double nextFrame_ = 0;
    bool dirty_ = false;
    std::mutex mutex_;
};

// Frames per second of a video when --fps does not say.
constexpr double kVideoFps = 25;

// A file that must not outlive the run, however it ends.
struct RemovedAtExit {
    std::string path;
    ~RemovedAtExit() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove(path, ignored);
    }
};

// Puts the sound to the video, or when the show had none, the video alone in
// its place.
bool finishVideo(const std::string& videoOnly, VideoFormat format, const SoundRecording& sounds,
                 const VideoWriter& writer, const std::string& video) {
    if (sounds.clips().empty()) {
        std::error_code error;
        std::filesystem::rename(videoOnly, video, error);
        if (!error) return true;
        std::fprintf(stderr, "glimmora-render: %s: %s\n", video.c_str(), error.message().c_str());
        return false;
    }
    std::string error;
    if (writeWithSoundtrack(videoOnly, format, sounds.clips(), writer.durationNanoseconds(), video,
                            error))
        return true;
    std::fprintf(stderr, "glimmora-render: %s: sound: %s\n", video.c_str(), error.c_str());
    return false;
}

struct ShowValues {
    std::string file, out, video;
    tools::PictureSize size;
    double seconds = -1, fps = 0;
    int64_t seed = 1;
};

using tools::Presence;
const tools::Operand<ShowValues> kOperands[] = {{"FILE", &ShowValues::file}};
const tools::Option<ShowValues> kOptions[] = {
    {"--size", "WxH", &ShowValues::size, "the screen's size", Presence::Required},
    {"--out", "DIR", &ShowValues::out, "the folder for a PNG per change of the screen",
     Presence::OneOf},
    {"--video", "OUT.mp4|OUT.webm", &ShowValues::video, "a video with the show's sound instead",
     Presence::OneOf},
    {"--seconds", "S", &ShowValues::seconds, "virtual seconds to play (else once through)",
     Presence::Optional, 0, 1e9},
    {"--seed", "N", &ShowValues::seed, "the random generator's seed (1 unless given)",
     Presence::Optional, 0, double(INT64_MAX)},
    {"--fps", "R", &ShowValues::fps, "frames per second, fixed (a video: 25 unless given)",
     Presence::Optional, 0.01, 1000},
};
const tools::CommandTable<ShowValues> kTable{
    "glimmora-render", "show",
    "A whole show of the saver or package FILE under a virtual clock, written as\n"
    "PNG frames named by the virtual milliseconds since the start, or as a video.",
    kOperands, kOptions};

}  // namespace

tools::CommandHelp showHelp() {
    return kTable.describe();
}

std::optional<ShowFiles> showFiles(const Arguments& arguments) {
    ShowValues values;
    if (kTable.parse(arguments, values)) return std::nullopt;
    return ShowFiles{values.file, values.out, values.video};
}

int runShow(const Arguments& arguments) {
    ShowValues values;
    if (const std::optional<int> status = parseCommandLine(kTable, arguments, values))
        return *status;
    const std::string &file = values.file, &out = values.out, &video = values.video;
    const int width = values.size.width, height = values.size.height;
    const double seconds = values.seconds;
    double fps = values.fps;
    const uint64_t seed = uint64_t(values.seed);
    // Without --seconds the show plays once through: every item, each for its time.
    const bool onceThrough = seconds < 0;
    if (!out.empty() && !QDir().mkpath(QString::fromStdString(out))) {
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
    // A video is encoded into a file of its own first; its sound, known only
    // once the show is over, is then put beside it in the file asked for.
    const std::string videoOnly = video.empty() ? std::string() : video + ".video-only";
    const RemovedAtExit videoOnlyFile{videoOnly};  // after the writer has closed it
    std::unique_ptr<FrameSink> frames;
    std::optional<VideoFormat> format;
    VideoWriter* videoWriter = nullptr;
    std::unique_ptr<SoundRecording> sounds;
    if (video.empty()) {
        frames = std::make_unique<PngFrameWriter>(out);
    } else {
        format = videoFormatOf(video);
        if (!format) {
            std::fprintf(stderr, "glimmora-render: %s: %s\n", video.c_str(),
                         "the video file name must end in .mp4 or .webm");
            return 1;
        }
        if (fps <= 0) fps = kVideoFps;
        std::string error;
        std::unique_ptr<VideoWriter> writer =
            VideoWriter::open(videoOnly, *format, width, height, fps, error);
        if (!writer) {
            std::fprintf(stderr, "glimmora-render: %s: %s\n", video.c_str(), error.c_str());
            return 1;
        }
        videoWriter = writer.get();
        frames = std::move(writer);
        sounds = std::make_unique<SoundRecording>();
        if (!sounds->ok()) {
            std::fprintf(stderr, "glimmora-render: cannot make a temporary folder\n");
            return 1;
        }
    }
    RecordingSurface surface(screen, clock, clock.tickCount(), *frames, fps);
    HeldClockDispatcher ui(clock);  // RestartTimer runs on this thread, between the ticks
    PictureDecoderRegistry decoders;
    registerEngineDecoders(decoders);
    registerQtPictureDecoders(decoders);
    QtTextRenderer text(96);
    VirtualTimer& slideTimer = scheduler.createTimer();
    VirtualTimer& gifTimer = scheduler.createTimer();
    // The audio log goes beside PNG frames; a video gets the sound itself.
    const std::string audioLog = out.empty() ? std::string() : out + "/audio.log";
    RenderMedia media(scheduler, audioLog, sounds.get());
    if (!media.ok()) {
        std::fprintf(stderr, "glimmora-render: cannot write %s\n", audioLog.c_str());
        return 1;
    }
    RunFlags runFlags;
    runFlags.show = true;

    Show show(data, runFlags,
              {surface, ui, clock, random, pool, slideTimer, decoders, text, nullptr,
               &media.media(), &gifTimer, GifAnimator::LateFrame::Wait},
              width, height);
    slideTimer.setTickHandler([&] { show.driver().TimerTimer(); });
    gifTimer.setTickHandler([&] { show.gifAnimator()->GifTimerTimer(); });
    media.attach(show, surface, width, height);
    std::string error;
    if (!show.prepare(&error)) {
        std::fprintf(stderr, "glimmora-render: %s: %s\n", file.c_str(), error.c_str());
        return 1;
    }
    // Timers fire on this thread also while a transition's worker moves the
    // clock, each at its due time: the worker waits at every due time until the
    // ticks of that moment have run, as the player's event loop handles the end
    // of a melody in the middle of a transition.
    scheduler.holdClock();
    show.start();
    const auto transitionRunning = [&] {
        return show.runner().state().TransBusy.load(std::memory_order_acquire);
    };
    uint64_t end = onceThrough ? UINT64_MAX : uint64_t(std::llround(seconds * 1000));
    // Once through ends where the tick after the last item would come.
    const auto findEnd = [&] {
        if (!onceThrough || end != UINT64_MAX) return;
        const int32_t items = data.package.header.PictureCount;
        if (items >= 2 && slideTimer.tickCount() < uint64_t(items - 1)) return;
        const std::optional<uint64_t> due = slideTimer.dueAt();
        end = due ? *due : scheduler.now() + uint64_t(std::max(data.settings.Seconds, 1)) * 1000;
    };
    for (;;) {
        // What the ticks draw meanwhile is written with the worker's next step.
        scheduler.runAlongside(transitionRunning, end);
        show.runner().waitUntilIdle();
        ui.runPending();
        surface.settle();
        findEnd();
        if (scheduler.now() >= end) break;
        const uint64_t left = end - scheduler.now();
        if (!scheduler.runNext(uint32_t(std::min<uint64_t>(left, UINT32_MAX)))) break;
    }
    scheduler.releaseClock();
    if (end == UINT64_MAX) end = scheduler.now();  // nothing more falls due
    bool ok = surface.finish(end);
    if (ok && videoWriter) ok = finishVideo(videoOnly, *format, *sounds, *videoWriter, video);
    std::printf("%d frames in %s\n", surface.written(),
                video.empty() ? out.c_str() : video.c_str());
    return ok ? 0 : 1;
}

}  // namespace glimmora::render
