#include "slideshow/show.h"

#include <unistd.h>

#include "compose/backdrop_picture.h"
#include "compose/compose_item.h"
#include "core/blit.h"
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
    setDecodeAhead(true);
}

Show::~Show() {
    // No transition may outlive the pictures and the surface it paints on.
    runner_.state().TransAbort = true;
    runner_.WaitUntilIdle();
}

bool Show::prepare(std::string* error) {
    std::optional<Bitmap32> picture;
    if (data_.package.header.BackdropPictureStoredSize > 0) {
        try {
            picture = LoadBackdropPicture(data_.package, services_.decoders);
        } catch (const std::exception& e) {
            if (error) *error = std::string("backdrop picture: ") + e.what();
            return false;
        }
    }
    backdrop_.setUp(width_, height_, services_.random, services_.desktop, std::move(picture));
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
    return ItemDecodeHint(item, data_.settings.Stretch, width_, height_);
}

void Show::nextItemChosen(int32_t index) {
    if (!ahead_ || index < 0 || size_t(index) >= data_.package.items.size()) return;
    const ItemRecord& item = data_.package.items[size_t(index)];
    const ItemKind kind = ItemKindOf(item.Ext);
    if (kind == ItemKind::Video || kind == ItemKind::Flash) return;
    ahead_->request(index, decodeHintOf(item));
}

void Show::start() {
    immediateShow_ = true;
    driver_->StartSlideshow();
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
            // The show has no media player: video and Flash items fail like a
            // picture without a decoder, and the show moves on.
            const ItemKind kind = ItemKindOf(item->Ext);
            if (kind == ItemKind::Video || kind == ItemKind::Flash)
                throw DecodeError("no decoder for " + item->Ext);
            if (overDesktop) {
                // Only the desktop shows now; an item that cannot even be
                // extracted leaves the screen as it is.
                path = tempFilePath(kItemFilePrefix, item->Ext);
                if (!Extract(itemRequest(data_.package, *item, path)))
                    throw DecodeError("extraction failed");
            } else if (!composeItem(index, composition, path)) {
                throw DecodeError("bad item");
            }
        }
        Surface* target = &services_.surface;
        if (item && !overDesktop) {
            // With two monitors the pictures alternate, the primary one first.
            displayAlternation_ = services_.secondSurface ? !displayAlternation_ : true;
            if (!displayAlternation_) target = services_.secondSurface;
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
    if (ahead_ && ahead_->take(index, decodeHintOf(item), composer_.decodedPicture())) {
        composer_.composeDecoded(context, index, composition);
    } else {
        path = tempFilePath(kItemFilePrefix, item.Ext);
        if (!Extract(itemRequest(data_.package, item, path)))
            throw DecodeError("extraction failed");
        composer_.compose(context, index, path, composition);
    }
    currentPictureIndex_ = index;
    lastItemIndex_ = index;
    return true;
}

void Show::showComposition(const Bitmap32& composition, const ItemRecord* item, Surface& target) {
    if (immediateShow_) {
        services_.surface.draw(composition, composition.bounds(), composition.bounds());
        if (services_.secondSurface)
            services_.secondSurface->draw(composition, composition.bounds(), composition.bounds());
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
    runner_.StartTransition(target, composition, effect, kFrameDelay, steps, false,
                            [this] { driver_->RestartTimer(); });
}

void Show::FinishScreenSaver(bool exit) {
    if (observer_) observer_->FinishScreenSaver(exit);
}

void Show::DisplayExitBanner() {
    if (observer_) observer_->DisplayExitBanner();
}

}  // namespace glimmora
