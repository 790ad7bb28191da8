/*
 * Takes a picture item from its package to its place on a composition. extractAndCompose writes a
 * temporary file and calls compose, which decodes it and calls composeDecoded, the step that does
 * the drawing. They share decoded_ and mask_, which hold one item at a time. composeDecoded
 * changes the decoded picture in place, so a second call without a new decode would apply the
 * picture flags again.
 */
#include "compose/compose_item.h"

#include <unistd.h>

#include "compose/caption.h"
#include "compose/compose_picture.h"
#include "compose/destination_rect.h"
#include "compose/mask.h"
#include "package/extract.h"
#include "package/item_kind.h"
#include "package/temp_folder.h"
#include "picture/gif_key_out.h"
#include "picture/picture_bitmap.h"
#include "picture/picture_flags.h"

namespace glimmora {

int sizingModeOf(const ItemRecord& item, int stretchSetting) {
    // Only -1 defers to the setting: an item with 0 keeps mode 0 even when the setting is 4.
    return item.ItemStretch == -1 ? stretchSetting : item.ItemStretch;
}

DecodeHint itemDecodeHint(const ItemRecord& item, int stretchSetting, int width, int height) {
    return decodeHintForMode(sizingModeOf(item, stretchSetting), width, height);
}

namespace {

// The item a composition is asked for; throws DecodeError for an index outside
// the package and for items that are no pictures.
const ItemRecord& pictureItem(const ComposeContext& context, int index) {
    const std::vector<ItemRecord>& items = context.package.items;
    if (index < 0 || size_t(index) >= items.size()) throw DecodeError("no such item");
    const ItemRecord& item = items[size_t(index)];
    const ItemKind kind = itemKindOf(item.Ext);
    if (kind == ItemKind::Video || kind == ItemKind::Flash)
        throw DecodeError("not a picture: " + item.Ext);
    return item;
}

}  // namespace

Rect ItemComposer::compose(const ComposeContext& context, int index, const std::string& path,
                           Bitmap32& composition) {
    // Checked before decoding, so a refused item leaves decoded_ as it was.
    const ItemRecord& item = pictureItem(context, index);
    context.decoders.decodeFile(
        path, itemDecodeHint(item, context.stretch, composition.width(), composition.height()),
        decoded_);
    return composeDecoded(context, index, composition);
}

Rect ItemComposer::composeDecoded(const ComposeContext& context, int index, Bitmap32& composition) {
    const ItemRecord& item = pictureItem(context, index);
    const bool gif = itemKindOf(item.Ext) == ItemKind::Gif;
    const int mode = sizingModeOf(item, context.stretch);
    const int width = composition.width(), height = composition.height();

    Bitmap32& picture = decoded_.bitmap;
    if (gif) {
        if (decoded_.transparentIndex >= 0)
            keyOutPixel(picture, decoded_.transparentPixel, colourToPixel(context.backColour1));
    } else if (!decoded_.opaque) {
        flattenOntoBlack(picture);
    }
    ApplyPictureFlags(picture, uint32_t(item.PictureFlags));

    // Emptied first so that the last item's mask does not linger when this item has none.
    mask_.setSize(0, 0);
    hasMask_ = item.MaskIndex >= 0;
    if (hasMask_) LoadMask(context.package, context.decoders, item.MaskIndex, mask_);

    // The place comes from the picture's natural size, whatever size it was decoded at.
    const Rect rect = destinationRect(mode, width, height, decoded_.naturalWidth,
                                      decoded_.naturalHeight, context.random);
    // A GIF blends by its own alpha; other pictures count as opaque. A mask that is wanted but
    // empty is still passed, not null, so the backdrop stays instead of an unmasked picture.
    ComposePicture(picture, composition, rect, !gif, hasMask_ ? &mask_ : nullptr);
    if (context.logo) context.logo->draw(composition);
    DrawItemCaption(context.package.items, index, composition, context.text, context.scale);
    // Not clipped to the composition: in mode 2 a picture 1000 wide on 800 columns gives left -100
    // and right 900.
    return rect;
}

Rect ItemComposer::extractAndCompose(const ComposeContext& context, int index,
                                     Bitmap32& composition) {
    const std::vector<ItemRecord>& items = context.package.items;
    // Needed ahead of the check in compose, because the extension is read for the path first.
    if (index < 0 || size_t(index) >= items.size()) throw DecodeError("no such item");
    const std::string path = tempFilePath(kItemFilePrefix, items[size_t(index)].Ext);
    // Set up before Extract so that the file is removed on every return or throw from here on. It
    // refers to path, which is declared earlier and so outlives it.
    struct Remove {
        const std::string& path;
        ~Remove() { unlink(path.c_str()); }
    } remove{path};
    if (!Extract(itemRequest(context.package, items[size_t(index)], path)))
        throw DecodeError("the item cannot be extracted");
    return compose(context, index, path, composition);
}

}  // namespace glimmora
