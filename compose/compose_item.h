#pragma once
// Composing one picture item onto a screen-sized composition that already holds
// the backdrop: decode the item's file, key out a GIF's transparent colour or
// flatten a translucent picture onto black, apply the picture flags, load the
// mask, place the picture by its sizing mode, compose it, and draw the logo and
// the caption over it. The running show and the headless renderer share it.

#include <string>

#include "compose/logo.h"
#include "compose/text_renderer.h"
#include "core/bitmap32.h"
#include "core/colour.h"
#include "core/random.h"
#include "package/package.h"
#include "picture/picture_decoder.h"

namespace glimmora {

struct ComposeContext {
    const Package& package;
    const PictureDecoderRegistry& decoders;
    TextRenderer& text;
    Random& random;             // for the random sizing modes
    const Logo* logo;           // may be null: no logo
    PackageColour backColour1;  // the current first backdrop colour (a GIF's transparent pixels)
    int stretch;                // the Stretch setting, for items without a sizing mode of their own
    // The screen's device pixels per logical pixel: the caption grows by it
    // (the logo given is already the one for this scale).
    double scale = 1.0;
};

class ItemComposer {
  public:
    // Composes item index, whose file has been extracted to path, onto
    // composition. Returns the picture's destination rectangle. Throws
    // DecodeError when the file cannot be decoded; composition is then unchanged.
    Rect compose(const ComposeContext& context, int index, const std::string& path,
                 Bitmap32& composition);

    // The same for a picture already decoded into decodedPicture() (by
    // DecodeAhead): everything after the decoding.
    Rect composeDecoded(const ComposeContext& context, int index, Bitmap32& composition);
    // Where compose decodes to; the item's natural picture until the next compose.
    DecodedPicture& decodedPicture() { return decoded_; }

    // Like compose, extracting the item to the temporary folder ("SSIMG" + its
    // extension) first and deleting the file afterwards, also after an error.
    Rect extractAndCompose(const ComposeContext& context, int index, Bitmap32& composition);

    // The item's picture after its flags, and its mask (empty without one), as
    // last composed; they stay until the next item.
    const Bitmap32& picture() const { return decoded_.bitmap; }
    const Bitmap32& mask() const { return mask_; }
    bool hasMask() const { return hasMask_; }

  private:
    DecodedPicture decoded_;
    Bitmap32 mask_;
    bool hasMask_ = false;
};

// The sizing mode of an item: its own, or the setting when it has none (-1).
int sizingModeOf(const ItemRecord& item, int stretchSetting);
// How the item's picture is decoded for a composition of width x height.
DecodeHint itemDecodeHint(const ItemRecord& item, int stretchSetting, int width, int height);

}  // namespace glimmora
