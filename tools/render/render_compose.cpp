// glimmora-render compose: the picture the show composes for one item of a
// package (backdrop, picture by its sizing mode, mask, logo, caption) as it is
// handed to the transition; --item -1 gives the backdrop alone.

#include <cstdio>
#include <exception>

#include "compose/backdrop.h"
#include "compose/backdrop_picture.h"
#include "compose/compose_item.h"
#include "compose/logo.h"
#include "core/blit.h"
#include "package/reader.h"
#include "platform/qt_picture_decoder.h"
#include "platform/qt_text_renderer.h"
#include "tools/render/commands.h"
#include "tools/render/png_io.h"

namespace glimmora::render {

namespace {

// One straight pass leads from the command line to a PNG: the table fills these values through
// member pointers, runCompose reads the package, sets up backdrop and logo, composes the item over
// a copy of the backdrop and saves the result. One random generator serves set-up, renewal and
// composing in turn, so the order of those calls is part of what a seed reproduces. The exit
// status is 2 for a refused command line, 1 for a later failure and 0 otherwise.
struct ComposeValues {
    std::string file, output;
    // Only seed starts at 1; item stays empty until the table fills it, which its Required mark
    // ensures before runCompose dereferences it.
    std::optional<uint32_t> item, seed = 1;
    tools::PictureSize size;
    double scale = 1.0;
};

using tools::Presence;
const tools::Operand<ComposeValues> kOperands[] = {{"FILE", &ComposeValues::file}};
const tools::Option<ComposeValues> kOptions[] = {
    {"--item", "N", &ComposeValues::item, "the item, from 0; -1 for the backdrop alone",
     Presence::Required},
    {"--size", "WxH", &ComposeValues::size, "the screen's size in device pixels",
     Presence::Required},
    {"--scale", "F", &ComposeValues::scale,
     "the screen's device pixels per logical pixel (1 unless given; 2 at 200 %): logo and "
     "caption grow by it",
     Presence::Optional, 0.25, 8},
    {"--seed", "S", &ComposeValues::seed, "the random generator's seed (1 unless given)"},
    {"-o|--out", "OUT.png", &ComposeValues::output, "the PNG file to write", Presence::Required},
};
const tools::CommandTable<ComposeValues> kTable{
    "glimmora-render", "compose",
    "The picture the show composes for one item of the package FILE (backdrop,\n"
    "picture by its sizing mode, mask, logo, caption) as the transition gets it.",
    kOperands, kOptions};

}  // namespace

tools::CommandHelp composeHelp() {
    return kTable.describe();
}

int runCompose(const Arguments& arguments) {
    ComposeValues values;
    // A status can also be 0, when help was asked for, so the command must return here on any
    // status and not just on errors.
    if (const std::optional<int> status = parseCommandLine(kTable, arguments, values))
        return *status;
    const std::string& file = values.file;
    const std::string& output = values.output;
    const int width = values.size.width, height = values.size.height;

    Package package;
    const ReadResult read = readPackage(file, ReadMode::Full, package);
    if (!read.ok) {
        std::fprintf(stderr, "glimmora-render compose: %s: %s\n", file.c_str(), read.error.c_str());
        return 1;
    }
    // The item is held unsigned, so -1 is stored as 4294967295 and this cast turns it back into
    // -1. With 3 items in the package, -1 to 2 pass the check below.
    const int index = int(int32_t(*values.item));
    if (index < -1 || index >= int(package.items.size())) {
        std::fprintf(stderr, "glimmora-render compose: no item %d (the package has %zu)\n", index,
                     package.items.size());
        return 1;
    }
    PictureDecoderRegistry decoders;
    registerEngineDecoders(decoders);
    registerQtPictureDecoders(decoders);
    Random random(*values.seed);
    QtTextRenderer text(96);

    try {
        // Set-up as the show starts, then the renewal every item begins with.
        std::optional<Bitmap32> picture;
        // A stored size of 0 means the package has no backdrop picture; the optional then stays
        // empty and set-up runs without one.
        if (package.header.BackdropPictureStoredSize != 0)
            picture = loadBackdropPicture(package, decoders);
        Backdrop backdrop(BackdropOptions::fromHeader(package.header));
        backdrop.setUp(width, height, random, nullptr, std::move(picture));
        Logo packageLogo;
        packageLogo.load(package, decoders);
        // The context below holds a pointer to this scaled logo, so it must stay alive until
        // composing is over.
        const Logo logo = packageLogo.scaledBy(values.scale);
        backdrop.renew(random);

        Bitmap32 composition(width, height);
        // The item is composed over a copy of the renewed backdrop. For index -1 the copy is saved
        // just as it is.
        copyRect(composition, composition.bounds(), backdrop.bitmap(), composition.bounds());
        if (index >= 0) {
            const ComposeContext context{package,
                                         decoders,
                                         text,
                                         random,
                                         &logo,
                                         backdrop.colour1(),
                                         package.header.Stretch,
                                         values.scale};
            ItemComposer composer;
            const Rect rect = composer.extractAndCompose(context, index, composition);
            std::printf("item %d: %s placed at (%d, %d, %d, %d)\n", index,
                        package.items[size_t(index)].Ext.c_str(), rect.left, rect.top, rect.right,
                        rect.bottom);
        }
        return savePng(composition, output) ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "glimmora-render compose: %s\n", e.what());
        return 1;
    }
}

}  // namespace glimmora::render
