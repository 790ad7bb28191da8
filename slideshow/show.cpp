#include "slideshow/show.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>

#include "compose/backdrop_picture.h"
#include "compose/caption.h"
#include "compose/compose_item.h"
#include "core/blit.h"
#include "core/colour.h"
#include "package/extract.h"
#include "package/item_kind.h"
#include "package/temp_folder.h"
#include "trans/effect_catalogue.h"

namespace glimmora {

namespace {

// Frame delay of every transition of the show, milliseconds.
constexpr int32_t kFrameDelay = 9;

}  // namespace

Show::Show(SaverData& data, RunFlags& runFlags, ShowServices services, int width, int height,
           double scale)
    : data_(data),
      runFlags_(runFlags),
      services_(services),
      runner_(services.clock, services.random, services.pool, services.ui) {
    outputs_.push_back(
        std::make_unique<ShowOutput>(ShowScreen{&services.surface, width, height, scale},
                                     BackdropOptions::fromHeader(data.package.header)));
    SlideshowSettings settings;
    settings.Seconds = data.settings.Seconds;
    settings.DisplayOrder = data.settings.DisplayOrder;
    driver_ = std::make_unique<SlideshowDriver>(
        slideshowItemsFromPackage(data.package, isFlashExtension), settings, *this,
        services.slideTimer, runFlags, runner_.state(), services.random);
    if (services.gifTimer)
        gif_ =
            std::make_unique<GifAnimator>(*services.gifTimer, services.pool, services.gifLateFrame);
    if (ShowMedia* media = services.media) {
        // The clip's panel lies on the primary window, placed in its logical pixels.
        const ShowOutput& primary = *outputs_.front();
        const int logicalHeight =
            scale > 0 && scale != 1.0 ? std::max(1, int(std::lround(height / scale))) : height;
        music_ = std::make_unique<MusicPlaylist>(data, media->music, services.random);
        enterSounds_ = std::make_unique<EnterSounds>(data.package, media->enterSound);
        video_ =
            std::make_unique<VideoItem>(media->video, services.random, primary.logicalWidth(),
                                        logicalHeight, [this](bool played) { videoEnded(played); });
    }
    setDecodeAhead(true);
}

Show::~Show() {
    // No transition may outlive the pictures and the surface it paints on.
    runner_.state().TransAbort = true;
    runner_.waitUntilIdle();
}

bool Show::prepare(std::string* error) {
    if (data_.package.header.BackdropPictureStoredSize > 0) {
        try {
            backdropPicture_ = loadBackdropPicture(data_.package, services_.decoders);
        } catch (const std::exception& e) {
            if (error) *error = std::string("backdrop picture: ") + e.what();
            return false;
        }
    }
    const PackageHeader& h = data_.package.header;
    logo_.load(data_.package, services_.decoders);
    logo_.setPlacement(h.LogoPosition, h.LogoMarginX, h.LogoMarginY);
    prepared_ = true;
    for (const auto& output : outputs_) prepareOutput(*output);
    return true;
}

void Show::prepareOutput(ShowOutput& output) {
    // Only the primary can show the desktop as it was: the capture is of the
    // primary screen's rectangle.
    DesktopCapture* desktop = &output == outputs_.front().get() ? services_.desktop : nullptr;
    output.backdrop.setUp(output.width, output.height, services_.random, desktop, backdropPicture_);
    output.logo = logo_.scaledBy(output.scale);
    // The composed item, which becomes a transition's new picture, and the
    // transition's old and work pictures.
    services_.pool.prefill(output.width, output.height, BitmapPool::kMaxIdle);
    output.prepared = true;
}

void Show::addScreen(const ShowScreen& screen) {
    if (!screen.surface || screen.width <= 0 || screen.height <= 0) return;
    for (const auto& output : outputs_)
        if (output->surface == screen.surface) return;
    outputs_.push_back(
        std::make_unique<ShowOutput>(screen, BackdropOptions::fromHeader(data_.package.header)));
    ShowOutput& output = *outputs_.back();
    runFlags_.dualMonitor = picturesOnEveryOutput();
    if (!prepared_) return;
    prepareOutput(output);
    // An output that never gets pictures shows the backdrop from now on.
    if (!picturesOnEveryOutput()) {
        const Bitmap32& backdrop = output.backdrop.bitmap();
        output.surface->draw(backdrop, backdrop.bounds(), backdrop.bounds());
    }
}

void Show::letGoOf(Surface& surface) {
    if (gifTarget_ == &surface) {
        StopGif();
        gifTarget_ = nullptr;
    }
    if (transitionTarget_ == &surface && runner_.state().TransBusy) {
        runner_.state().TransSkip = true;
        runner_.waitUntilIdle();
    }
    if (transitionTarget_ == &surface) transitionTarget_ = nullptr;
}

void Show::resizeScreen(const ShowScreen& screen) {
    if (screen.width <= 0 || screen.height <= 0) return;
    for (const auto& output : outputs_) {
        if (output->surface != screen.surface) continue;
        if (output->width == screen.width && output->height == screen.height &&
            output->scale == screen.scale)
            return;
        letGoOf(*screen.surface);
        output->width = screen.width;
        output->height = screen.height;
        output->scale = screen.scale;
        if (prepared_) prepareOutput(*output);
        return;
    }
}

void Show::removeScreen(Surface& surface) {
    for (size_t i = 1; i < outputs_.size(); ++i) {
        if (outputs_[i]->surface != &surface) continue;
        letGoOf(surface);
        outputs_.erase(outputs_.begin() + std::ptrdiff_t(i));
        // The turn stays with the output that had it, or goes back one.
        if (pictureOutput_ >= i && pictureOutput_ > 0) --pictureOutput_;
        runFlags_.dualMonitor = picturesOnEveryOutput();
        return;
    }
}

bool Show::picturesOnEveryOutput() const {
    return outputs_.size() > 1 && !data_.settings.DisableTwoMonitors;
}

size_t Show::nextPictureOutput() const {
    if (!shownPicture_ || !picturesOnEveryOutput()) return 0;
    return (pictureOutput_ + 1) % outputs_.size();
}

void Show::setDecodeAhead(bool on) {
    if (!on) {
        ahead_.reset();
    } else if (!ahead_) {
        ahead_ = std::make_unique<DecodeAhead>(data_.package, services_.decoders);
    }
}

DecodeHint Show::decodeHintOf(const ItemRecord& item, const ShowOutput& output) const {
    return itemDecodeHint(item, data_.settings.Stretch, output.width, output.height);
}

void Show::nextItemChosen(int32_t index) {
    if (!ahead_ || index < 0 || size_t(index) >= data_.package.items.size()) return;
    const ItemRecord& item = data_.package.items[size_t(index)];
    const ItemKind kind = itemKindOf(item.Ext);
    // Clips play from their file; an animation reads its frames from the file
    // its first picture was decoded from, which is kept for it.
    if (kind == ItemKind::Video || kind == ItemKind::Flash) return;
    ahead_->request(index, decodeHintOf(item, *outputs_[nextPictureOutput()]), animates(item));
}

void Show::start() {
    immediateShow_ = true;
    if (music_) music_->startMusic();
    driver_->startSlideshow();
}

void Show::stopMedia() {
    StopGif();
    if (video_) video_->stop();
    if (music_) music_->stopMusic();
    if (enterSounds_) enterSounds_->stop();
    // No item is decoded ahead any more: a decode still running finishes and
    // deletes its file before this returns.
    ahead_.reset();
}

void Show::LoadImage(int32_t index, bool overDesktop) {
    const ItemRecord* item = index >= 0 && size_t(index) < data_.package.items.size()
                                 ? &data_.package.items[size_t(index)]
                                 : nullptr;
    const bool picture = item && !overDesktop && itemKindOf(item->Ext) != ItemKind::Video &&
                         itemKindOf(item->Ext) != ItemKind::Flash;
    // Pictures go to the outputs in turn, the primary first; everything else
    // to the primary.
    const size_t targetIndex = picture ? nextPictureOutput() : 0;
    ShowOutput& target = *outputs_[targetIndex];
    target.backdrop.renew(services_.random);  // repaints only when the package asks for it
    Bitmap32 composition = services_.pool.acquire(target.width, target.height);
    copyRect(composition, composition.bounds(), target.backdrop.bitmap(), composition.bounds());
    std::string path;
    try {
        if (overDesktop) CaptureDesktop(services_.desktop, composition);
        if (item) {
            // A clip still playing (the presentation's Next or Back) ends here,
            // before the next item's file takes its place.
            if (video_ && video_->playing()) video_->stop();
            StopGif();
            const ItemKind kind = itemKindOf(item->Ext);
            // Clips, Flash movies and the desktop's turn need the item's file;
            // a picture decoded ahead does not.
            if (kind == ItemKind::Video || kind == ItemKind::Flash || overDesktop) {
                path = tempFilePath(kItemFilePrefix, item->Ext);
                if (!Extract(itemRequest(data_.package, *item, path)))
                    throw DecodeError("extraction failed");
            }
            // Flash movies have no player, and without media players neither
            // have clips: they fail like a picture without a decoder.
            if (kind == ItemKind::Video) {
                if (!startVideo(index, path, composition))
                    throw DecodeError("the clip cannot be opened");
                immediateShow_ = false;
                services_.pool.release(std::move(composition));
                return;  // the clip's file stays while it plays
            }
            if (kind == ItemKind::Flash) throw DecodeError("no decoder for " + item->Ext);
            // The other outputs' first pictures, before the target's item
            // file (kept for an animation) is extracted.
            if (immediateShow_ && !overDesktop) showAtOnceOnOthers(index, false);
            if (!overDesktop && !composeItem(index, target, composition, path))
                throw DecodeError("bad item");
            if (!overDesktop && item->SoundIndex >= 0 && !data_.settings.Mute && enterSounds_)
                enterSounds_->LoadEnterSound(item->SoundIndex);
        }
        if (immediateShow_ && (overDesktop || !item)) showAtOnceOnOthers(index, true);
        if (picture) {
            pictureOutput_ = targetIndex;
            shownPicture_ = true;
            if (animates(*item)) loadGif(index, path, target);
        }
        showComposition(composition, overDesktop ? nullptr : item, target);
        if (!path.empty()) unlink(path.c_str());
        immediateShow_ = false;
    } catch (const std::exception&) {
        // A bad item is skipped: the screen keeps what it shows and the show goes on.
        if (!path.empty()) unlink(path.c_str());
    }
    services_.pool.release(std::move(composition));
}

void Show::showAtOnceOnOthers(int32_t index, bool backdropOnly) {
    for (size_t i = 1; i < outputs_.size(); ++i) {
        ShowOutput& output = *outputs_[i];
        Bitmap32 composition = services_.pool.acquire(output.width, output.height);
        copyRect(composition, composition.bounds(), output.backdrop.bitmap(), composition.bounds());
        if (!backdropOnly && picturesOnEveryOutput()) {
            try {
                const ComposeContext context = composeContext(output);
                composer_.extractAndCompose(context, index, composition);
            } catch (const std::exception&) {
                // This output keeps the backdrop until its turn.
            }
        }
        output.surface->draw(composition, composition.bounds(), composition.bounds());
        services_.pool.release(std::move(composition));
    }
}

ComposeContext Show::composeContext(ShowOutput& output) {
    return ComposeContext{data_.package,          services_.decoders, services_.text,
                          services_.random,       &output.logo,       output.backdrop.colour1(),
                          data_.settings.Stretch, output.scale};
}

bool Show::composeItem(int32_t index, ShowOutput& output, Bitmap32& composition,
                       std::string& path) {
    const ComposeContext context = composeContext(output);
    const ItemRecord& item = data_.package.items[size_t(index)];
    if (ahead_ && ahead_->take(index, decodeHintOf(item, output), composer_.decodedPicture(),
                               animates(item) ? &path : nullptr)) {
        pictureRect_ = composer_.composeDecoded(context, index, composition);
    } else {
        path = tempFilePath(kItemFilePrefix, item.Ext);
        if (!Extract(itemRequest(data_.package, item, path)))
            throw DecodeError("extraction failed");
        pictureRect_ = composer_.compose(context, index, path, composition);
    }
    currentPictureIndex_ = index;
    lastItemIndex_ = index;
    return true;
}

void Show::showComposition(Bitmap32& composition, const ItemRecord* item, ShowOutput& target) {
    if (immediateShow_) {
        target.surface->draw(composition, composition.bounds(), composition.bounds());
        AnimateGif();
        return;
    }
    std::string_view effectSet = data_.settings.Effect;
    int32_t speed = data_.settings.EffectSpeed;
    if (item && item->ItemEffectSpeed != -1) {
        effectSet = item->ItemEffect;
        speed = item->ItemEffectSpeed;
    }
    // The step count follows the screen's logical width, so that a transition
    // lasts as long on a HiDPI screen as on any other.
    const int32_t steps = StepsForSpeed(target.logicalWidth(), speed);
    const int32_t effect = RandomEffect(effectSet, services_.random);
    transitionTarget_ = target.surface;
    runner_.StartTransition(*target.surface, std::move(composition), effect, kFrameDelay, steps,
                            false, [this] { driver_->RestartTimer(); });
    // A plain copy has no end of transition to start the animation.
    if (effect == 0) AnimateGif();
}

bool Show::animates(const ItemRecord& item) const {
    return gif_ && itemKindOf(item.Ext) == ItemKind::Gif;
}

void Show::loadGif(int32_t index, const std::string& path, ShowOutput& output) {
    // The frames after the first are drawn over the backdrop with logo and
    // caption, into the place the first frame was composed.
    Bitmap32 base = services_.pool.acquire(output.width, output.height);
    copyRect(base, base.bounds(), output.backdrop.bitmap(), base.bounds());
    output.logo.draw(base);
    DrawItemCaption(data_.package.items, index, base, services_.text, output.scale);
    gifTarget_ = output.surface;
    gif_->LoadGif(path, colourToPixel(output.backdrop.colour1()), std::move(base), pictureRect_,
                  *output.surface);
}

bool Show::startVideo(int32_t index, const std::string& path, Bitmap32& composition) {
    if (!video_) return false;
    // Backdrop and logo around the clip, on every output; a clip has no caption.
    outputs_.front()->logo.draw(composition);
    for (size_t i = 1; i < outputs_.size(); ++i) {
        ShowOutput& output = *outputs_[i];
        Bitmap32 other = services_.pool.acquire(output.width, output.height);
        copyRect(other, other.bounds(), output.backdrop.bitmap(), other.bounds());
        output.logo.draw(other);
        output.surface->draw(other, other.bounds(), other.bounds());
        services_.pool.release(std::move(other));
    }
    services_.surface.draw(composition, composition.bounds(), composition.bounds());
    const ItemRecord& item = data_.package.items[size_t(index)];
    const bool loop = data_.package.header.PictureCount == 1;
    if (!video_->start(path, index, sizingModeOf(item, data_.settings.Stretch),
                       data_.package.header.VideoSoundOff != 0, loop))
        return false;
    services_.slideTimer.setEnabled(false);
    currentPictureIndex_ = -1;
    lastItemIndex_ = index;
    clearDesktopStart();
    return true;
}

void Show::videoEnded(bool played) {
    if (played) {
        driver_->startTimerAtOnce();
    } else if (data_.package.header.PictureCount > 1) {
        // A clip that cannot be played is skipped like a bad picture: the next
        // item follows after the usual interval.
        services_.slideTimer.setEnabled(true);
    }
}

}  // namespace glimmora
