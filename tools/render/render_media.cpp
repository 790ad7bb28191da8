/*
 * Connects the show's virtual players to what a render leaves behind: log lines, recorded plays
 * and clip panels on the screen. Each player's events go first to the log and then to the
 * recording, stamped with the scheduler's virtual time. File lengths come through a chain of
 * probes, with the cache outermost. attach() has to run before the log can name indices or a clip
 * can be drawn.
 */
#include "tools/render/render_media.h"

#include <QImage>
#include <fstream>
#include <iterator>

#include "platform/qt_bitmap.h"
#include "tools/render/clip_end.h"

namespace glimmora::render {

MediaInfo ContentCachedProbe::probe(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    // The path is not part of the key, so the same bytes under another name are found again.
    const std::string key =
        std::to_string(bytes.size()) + ":" + std::to_string(std::hash<std::string>{}(bytes));
    const auto known = known_.find(key);
    if (known != known_.end()) return known->second;
    MediaInfo info = probe_.probe(path);
    known_.emplace(key, info);
    return info;
}

MediaInfo ClipTimedProbe::probe(const std::string& path) {
    MediaInfo info = probe_.probe(path);
    // Only playable files with a picture size count as clips; when no end is found, the probed
    // length stays.
    if (info.playable && !info.size.isEmpty())
        if (const std::optional<uint32_t> end = clipEndMs(path)) info.durationMs = *end;
    return info;
}

void ClipPanel::show(const Rect& rect, const Bitmap32& firstFrame) {
    // The player moves or hides one panel: nothing of it stays where it was.
    if (!shown_.isEmpty()) screen_.draw(under_, shown_, shown_);
    shown_ = {};
    if (rect.isEmpty() || firstFrame.width() <= 0 || firstFrame.height() <= 0) return;
    under_.setSize(width_, height_);
    screen_.grab(under_);
    shown_ = rect;
    const QImage scaled =
        imageView(firstFrame)
            .scaled(rect.width(), rect.height(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const Bitmap32 panel = toBitmap32(scaled.convertToFormat(QImage::Format_ARGB32));
    screen_.draw(panel, panel.bounds(), rect);
}

RenderMedia::RenderMedia(VirtualTimerScheduler& scheduler, const std::string& logPath,
                         SoundRecording* recording)
    : scheduler_(scheduler),
      logPath_(logPath),
      log_(logPath.empty() ? nullptr : std::fopen(logPath.c_str(), "w")),
      recording_(recording),
      music_(scheduler, probe_,
             [this](std::string_view e) {
                 // Until attach() sets the show, the index is logged as -1.
                 write(e, "melody", show_ ? show_->currentMelodyIndex() : -1);
                 record(e, music_, musicClip_);
             }),
      enterSound_(scheduler, probe_,
                  [this](std::string_view e) {
                      write(e, "sound", show_ ? show_->currentEnterSound() : -1);
                      record(e, enterSound_, enterSoundClip_);
                  }),
      video_(scheduler, probe_, [this](std::string_view e) {
          write(e, "video", show_ ? show_->currentVideoItem() : -1);
          record(e, video_, videoClip_);
      }) {}

RenderMedia::~RenderMedia() {
    if (log_) std::fclose(log_);
}

void RenderMedia::attach(const Show& show, Surface& screen, int width, int height) {
    show_ = &show;
    // The panel is made before the handler that dereferences it.
    panel_ = std::make_unique<ClipPanel>(screen, width, height);
    video_.setDisplayHandler(
        [this](const Rect& rect, const Bitmap32& frame) { panel_->show(rect, frame); });
}

void RenderMedia::write(std::string_view event, const char* kind, int32_t index) {
    if (!log_) return;
    std::fprintf(log_, "%09llu %.*s %s %d\n", static_cast<unsigned long long>(scheduler_.now()),
                 int(event.size()), event.data(), kind, index);
    // Flushed per event, so the log is current even if the run breaks off.
    std::fflush(log_);
}

void RenderMedia::record(std::string_view event, const VirtualMediaPlayer& player, int& clip) {
    if (!recording_) return;
    // A muted start leaves clip as it was, normally -1, and the later end passes that on.
    if (event == "start" && !player.muted()) {
        clip = recording_->started(player.fileName(), scheduler_.now());
    } else if (event == "end" || event == "stop") {
        recording_->stopped(clip, scheduler_.now());
        clip = -1;
    }
}

}  // namespace glimmora::render
