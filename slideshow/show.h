#pragma once
// The running show of a full-screen or presentation run, without any window:
// the backdrop, the logo, the slideshow driver and LoadImage, which turns an
// item into a composed screen picture and hands it to the transition runner.
// The player's main window and the headless renderer both run this same object;
// they differ only in the services they plug in (ShowServices).
//
// Life: construct, prepare() (backdrop and logo: part of reading the package, so
// a backdrop picture that cannot be decoded fails the run), start() (first item
// at once, slide timer);
// the slide timer's ticks go to driver().TimerTimer(); the end of a run goes
// through the shutdown sequencer, which uses driver() and runner() and is the
// driver's RunEnd (SlideshowDriver::setRunEnd).

#include <memory>
#include <optional>
#include <vector>

#include "compose/backdrop.h"
#include "compose/compose_item.h"
#include "compose/decode_ahead.h"
#include "compose/desktop_capture.h"
#include "compose/logo.h"
#include "compose/text_renderer.h"
#include "core/bitmap_pool.h"
#include "core/clock.h"
#include "core/random.h"
#include "core/timer.h"
#include "picture/picture_decoder.h"
#include "settings/saver_data.h"
#include "slideshow/driver.h"
#include "slideshow/gif_animator.h"
#include "slideshow/run_flags.h"
#include "slideshow/show_output.h"
#include "slideshow/video_item.h"
#include "sound/enter_sound.h"
#include "sound/media_player.h"
#include "sound/music_playlist.h"
#include "trans/surface.h"
#include "trans/transition_runner.h"

namespace glimmora {

// The three media players of a show: music, item sounds and video items.
struct ShowMedia {
    MediaPlayer& music;
    MediaPlayer& enterSound;
    MediaPlayer& video;
};

struct ShowServices {
    Surface& surface;  // the primary screen (more come through Show::addScreen)
    UiDispatcher& ui;
    Clock& clock;
    Random& random;
    BitmapPool& pool;
    Timer& slideTimer;  // its ticks must call driver().TimerTimer()
    const PictureDecoderRegistry& decoders;
    TextRenderer& text;
    DesktopCapture* desktop = nullptr;  // none: the gradient stands in for the desktop
    // None: a silent show, whose video items fail like pictures without a decoder.
    ShowMedia* media = nullptr;
    // None: GIF items stay on their first frame. Its ticks must call
    // gifAnimator()->GifTimerTimer().
    Timer* gifTimer = nullptr;
    // What a GIF frame that is late at its tick waits for: nothing in the
    // player, the frame under a virtual clock.
    GifAnimator::LateFrame gifLateFrame = GifAnimator::LateFrame::LookAgain;
};

class Show final : public SlideshowHost {
  public:
    // width x height: the primary screen's size in device pixels; scale: its
    // device pixels per logical pixel.
    Show(SaverData& data, RunFlags& runFlags, ShowServices services, int width, int height,
         double scale = 1.0);
    ~Show() override;

    // Another output, before start() or while the show runs. Unless the
    // DisableTwoMonitors setting is on, pictures go to the outputs in turn,
    // the primary first (the first picture of a run to all of them), each
    // composed at its own size and scale; with it on, the output shows the
    // backdrop. An output added during the show keeps what it shows (black)
    // until its turn comes.
    void addScreen(const ShowScreen& screen);
    // The output of surface goes away: a transition playing on it is finished
    // at once and waited for, its GIF animation stopped. Not the primary.
    void removeScreen(Surface& surface);
    // The output of surface has a new size or scale (the window was resized,
    // or moved to another screen): a transition playing on it is finished at
    // once, and what is composed for it from now on has the new size.
    void resizeScreen(const ShowScreen& screen);
    size_t outputCount() const { return outputs_.size(); }

    // Backdrop and logo set-up. False, with a reason, when the package's backdrop
    // picture cannot be extracted or decoded.
    bool prepare(std::string* error = nullptr);
    // The start of the slideshow: first item at once, first advance, slide timer.
    void start();

    SlideshowDriver& driver() { return *driver_; }
    TransitionRunner& runner() { return runner_; }
    const Backdrop& backdrop() const { return outputs_.front()->backdrop; }
    // The item whose picture is on screen; -1 before the first or while a video plays.
    int32_t currentPictureIndex() const { return currentPictureIndex_; }

    // The end of the run: the GIF animation stopped, the three players closed
    // without notification and their files deleted (the user's own melodies
    // never are), and the item decoded ahead dropped with its file.
    void stopMedia();
    // The melody playing or played last; -1 for none.
    int32_t currentMelodyIndex() const { return music_ ? music_->currentMelodyIndex() : -1; }
    // The sound record played last, and the item of the clip started last; -1 for none.
    int32_t currentEnterSound() const { return enterSounds_ ? enterSounds_->current() : -1; }
    int32_t currentVideoItem() const { return video_ ? video_->index() : -1; }

    // SlideshowHost
    void LoadImage(int32_t index, bool overDesktop) override;
    void StopGif() override {
        if (gif_) gif_->StopGif();
    }
    void AnimateGif() override {
        if (gif_) gif_->AnimateGif();
    }
    GifAnimator* gifAnimator() { return gif_.get(); }
    int32_t lastItemIndex() const override { return lastItemIndex_; }
    bool videoPlaying() const override { return video_ && video_->playing(); }
    bool desktopStart() const override { return data_.settings.DesktopStart; }
    void clearDesktopStart() override { data_.settings.DesktopStart = false; }
    void clearEffect() override { data_.settings.Effect.clear(); }
    void nextItemChosen(int32_t index) override;

    // On by default: the next picture item is extracted and decoded on a worker
    // thread while the current one is on screen. Off, every tick decodes its own
    // item; what the show paints is the same either way. Set before start().
    void setDecodeAhead(bool on);

  private:
    // The picture path: decode, flags, mask, place and compose, logo and caption.
    // False when the item cannot be shown (nothing on screen changes then).
    // The item's file is extracted here unless its picture was decoded ahead.
    bool composeItem(int32_t index, ShowOutput& output, Bitmap32& composition, std::string& path);
    ComposeContext composeContext(ShowOutput& output);
    DecodeHint decodeHintOf(const ItemRecord& item, const ShowOutput& output) const;
    // Backdrop and logo of the output, at its size and scale.
    void prepareOutput(ShowOutput& output);
    // True when pictures go to every output in turn, not to the primary alone.
    bool picturesOnEveryOutput() const;
    // The output the next picture goes to.
    size_t nextPictureOutput() const;
    // Finishes a transition or animation that plays on surface, at once.
    void letGoOf(Surface& surface);
    // The first picture of a run on the outputs besides the primary, each
    // composed at its own size (the desktop's turn and outputs without
    // pictures: their backdrop).
    void showAtOnceOnOthers(int32_t index, bool overDesktop);
    // A transition takes the composition; a picture painted at once leaves it.
    void showComposition(Bitmap32& composition, const ItemRecord* item, ShowOutput& target);
    // A GIF item while the show has a GIF timer: animated from its file.
    bool animates(const ItemRecord& item) const;
    // Starts reading the GIF item's frames for the animation after its first composition.
    void loadGif(int32_t index, const std::string& path, ShowOutput& output);
    // The video branch: backdrop and logo on the screens, the clip in its panel.
    // False when the clip cannot be opened.
    bool startVideo(int32_t index, const std::string& path, Bitmap32& composition);
    // The clip has ended (played) or could not be played.
    void videoEnded(bool played);

    SaverData& data_;
    RunFlags& runFlags_;
    ShowServices services_;
    // The outputs, the primary first.
    std::vector<std::unique_ptr<ShowOutput>> outputs_;
    Logo logo_;  // at the package's own size; each output has its scaled copy
    std::optional<Bitmap32> backdropPicture_;  // the package's, for every output's backdrop
    bool prepared_ = false;
    TransitionRunner runner_;
    std::unique_ptr<SlideshowDriver> driver_;

    bool immediateShow_ = true;
    size_t pictureOutput_ = 0;             // the output that showed the last picture
    bool shownPicture_ = false;            // a picture has been shown (pictureOutput_ holds)
    Surface* transitionTarget_ = nullptr;  // of the transition started last
    Surface* gifTarget_ = nullptr;         // of the animation loaded last
    int32_t currentPictureIndex_ = -1;
    int32_t lastItemIndex_ = -1;
    ItemComposer composer_;  // keeps the picture and mask buffers from one item to the next
    std::unique_ptr<MusicPlaylist> music_;
    std::unique_ptr<EnterSounds> enterSounds_;
    std::unique_ptr<VideoItem> video_;
    std::unique_ptr<GifAnimator> gif_;
    Rect pictureRect_;                    // where the last picture was placed in the composition
    std::unique_ptr<DecodeAhead> ahead_;  // null: decode at the tick
};

}  // namespace glimmora
