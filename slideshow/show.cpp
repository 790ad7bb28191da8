#include "slideshow/show.h"

#include <unistd.h>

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

Show::Show(SaverData& data, RunFlags& runFlags, ShowServices services, int width, int height)
    : data_(data),
      runFlags_(runFlags),
      services_(services),
      width_(width),
      height_(height),
      backdrop_(BackdropOptions::fromHeader(data.package.header)),
      runner_(services.clock, services.random, services.pool, services.ui) {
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
        music_ = std::make_unique<MusicPlaylist>(data, media->music, services.random);
        enterSounds_ = std::make_unique<EnterSounds>(data.package, media->enterSound);
        video_ = std::make_unique<VideoItem>(media->video, services.random, width, height,
                                             [this](bool played) { videoEnded(played); });
    }
    setDecodeAhead(true);
}

Show::~Show() {
    // No transition may outlive the pictures and the surface it paints on.
    runner_.state().TransAbort = true;
    runner_.waitUntilIdle();
}

bool Show::prepare(std::string* error) {
    std::optional<Bitmap32> picture;
    if (data_.package.header.BackdropPictureStoredSize > 0) {
        try {
            picture = loadBackdropPicture(data_.package, services_.decoders);
        } catch (const std::exception& e) {
            if (error) *error = std::string("backdrop picture: ") + e.what();
            return false;
        }
    }
    backdrop_.setUp(width_, height_, services_.random, services_.desktop, std::move(picture));
    // The composed item, which becomes a transition's new picture, and the
    // transition's old and work pictures.
    services_.pool.prefill(width_, height_, BitmapPool::kMaxIdle);
    const PackageHeader& h = data_.package.header;
    logo_.load(data_.package, services_.decoders);
    logo_.setPlacement(h.LogoPosition, h.LogoMarginX, h.LogoMarginY);
    return true;
}

void Show::setDecodeAhead(bool on) {
    if (!on) {
        ahead_.reset();
    } else if (!ahead_) {
        ahead_ = std::make_unique<DecodeAhead>(data_.package, services_.decoders);
    }
}

DecodeHint Show::decodeHintOf(const ItemRecord& item) const {
    return itemDecodeHint(item, data_.settings.Stretch, width_, height_);
}

void Show::nextItemChosen(int32_t index) {
    if (!ahead_ || index < 0 || size_t(index) >= data_.package.items.size()) return;
    const ItemRecord& item = data_.package.items[size_t(index)];
    const ItemKind kind = itemKindOf(item.Ext);
    // Clips play from their file; an animation reads its frames from the file
    // its first picture was decoded from, which is kept for it.
    if (kind == ItemKind::Video || kind == ItemKind::Flash) return;
    ahead_->request(index, decodeHintOf(item), animates(item));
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
    backdrop_.renew(services_.random);  // repaints only when the package asks for it
    Bitmap32 composition = services_.pool.acquire(width_, height_);
    copyRect(composition, composition.bounds(), backdrop_.bitmap(), composition.bounds());
    const ItemRecord* item = nullptr;
    std::string path;
    try {
        if (overDesktop) CaptureDesktop(services_.desktop, composition);
        if (index >= 0 && size_t(index) < data_.package.items.size()) {
            item = &data_.package.items[size_t(index)];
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
            if (!overDesktop && !composeItem(index, composition, path))
                throw DecodeError("bad item");
            if (!overDesktop && item->SoundIndex >= 0 && !data_.settings.Mute && enterSounds_)
                enterSounds_->LoadEnterSound(item->SoundIndex);
        }
        Surface* target = &services_.surface;
        if (item && !overDesktop) {
            // With two monitors the pictures alternate, the primary one first.
            displayAlternation_ = services_.secondSurface ? !displayAlternation_ : true;
            if (!displayAlternation_) target = services_.secondSurface;
            if (animates(*item)) loadGif(index, path, *target);
        }
        showComposition(composition, overDesktop ? nullptr : item, *target);
        if (!path.empty()) unlink(path.c_str());
        immediateShow_ = false;
    } catch (const std::exception&) {
        // A bad item is skipped: the screen keeps what it shows and the show goes on.
        if (!path.empty()) unlink(path.c_str());
    }
    services_.pool.release(std::move(composition));
}

bool Show::composeItem(int32_t index, Bitmap32& composition, std::string& path) {
    const ComposeContext context{
        data_.package, services_.decoders,  services_.text,        services_.random,
        &logo_,        backdrop_.colour1(), data_.settings.Stretch};
    const ItemRecord& item = data_.package.items[size_t(index)];
    if (ahead_ && ahead_->take(index, decodeHintOf(item), composer_.decodedPicture(),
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

void Show::showComposition(Bitmap32& composition, const ItemRecord* item, Surface& target) {
    if (immediateShow_) {
        services_.surface.draw(composition, composition.bounds(), composition.bounds());
        if (services_.secondSurface)
            services_.secondSurface->draw(composition, composition.bounds(), composition.bounds());
        AnimateGif();
        return;
    }
    std::string_view effectSet = data_.settings.Effect;
    int32_t speed = data_.settings.EffectSpeed;
    if (item && item->ItemEffectSpeed != -1) {
        effectSet = item->ItemEffect;
        speed = item->ItemEffectSpeed;
    }
    const int32_t steps = StepsForSpeed(width_, speed);
    const int32_t effect = RandomEffect(effectSet, services_.random);
    runner_.StartTransition(target, std::move(composition), effect, kFrameDelay, steps, false,
                            [this] { driver_->RestartTimer(); });
    // A plain copy has no end of transition to start the animation.
    if (effect == 0) AnimateGif();
}

bool Show::animates(const ItemRecord& item) const {
    return gif_ && itemKindOf(item.Ext) == ItemKind::Gif;
}

void Show::loadGif(int32_t index, const std::string& path, Surface& display) {
    // The frames after the first are drawn over the backdrop with logo and
    // caption, into the place the first frame was composed.
    Bitmap32 base = services_.pool.acquire(width_, height_);
    copyRect(base, base.bounds(), backdrop_.bitmap(), base.bounds());
    logo_.draw(base);
    DrawItemCaption(data_.package.items, index, base, services_.text);
    gif_->LoadGif(path, colourToPixel(backdrop_.colour1()), std::move(base), pictureRect_, display);
}

bool Show::startVideo(int32_t index, const std::string& path, Bitmap32& composition) {
    if (!video_) return false;
    // Backdrop and logo around the clip, on both screens; a clip has no caption.
    logo_.draw(composition);
    if (services_.secondSurface)
        services_.secondSurface->draw(composition, composition.bounds(), composition.bounds());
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
