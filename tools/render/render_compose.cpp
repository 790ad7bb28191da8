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

int usageError(const std::string& message) {
    std::fprintf(stderr,
                 "glimmora-render compose: %s\nusage: glimmora-render compose FILE --item N "
                 "--size WxH [--seed S] -o OUT.png\n",
                 message.c_str());
    return 2;
}

}  // namespace

int runCompose(const Arguments& arguments) {
    std::string file, output;
    std::optional<uint32_t> item, seed = 1;
    int width = 0, height = 0;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        if (name.empty() || name[0] != '-' || name == "-") {
            if (!file.empty()) return usageError("more than one package file");
            file = name;
            continue;
        }
        if (i + 1 >= arguments.size()) return usageError("missing value after " + name);
        const std::string& value = arguments[++i];
        if (name == "--item")
            item = parseNumber(value);
        else if (name == "--size")
            parseSize(value, width, height);
        else if (name == "--seed")
            seed = parseNumber(value);
        else if (name == "-o" || name == "--out")
            output = value;
        else
            return usageError("unknown option " + name);
    }
    if (file.empty() || !item || !seed || width == 0 || output.empty())
        return usageError("every option needs a valid value");

    Package package;
    const ReadResult read = readPackage(file, ReadMode::Full, package);
    if (!read.ok) {
        std::fprintf(stderr, "glimmora-render compose: %s: %s\n", file.c_str(), read.error.c_str());
        return 1;
    }
    const int index = int(int32_t(*item));
    if (index < -1 || index >= int(package.items.size())) {
        std::fprintf(stderr, "glimmora-render compose: no item %d (the package has %zu)\n", index,
                     package.items.size());
        return 1;
    }
    PictureDecoderRegistry decoders;
    registerEngineDecoders(decoders);
    registerQtPictureDecoders(decoders);
    Random random(*seed);
    QtTextRenderer text(96);

    try {
        // Set-up as the show starts, then the renewal every item begins with.
        std::optional<Bitmap32> picture;
        if (package.header.BackdropPictureStoredSize != 0)
            picture = LoadBackdropPicture(package, decoders);
        Backdrop backdrop(BackdropOptions::fromHeader(package.header));
        backdrop.setUp(width, height, random, nullptr, std::move(picture));
        Logo logo;
        logo.load(package, decoders);
        backdrop.renew(random);

        Bitmap32 composition(width, height);
        copyRect(composition, composition.bounds(), backdrop.bitmap(), composition.bounds());
        if (index >= 0) {
            const ComposeContext context{
                package, decoders, text, random, &logo, backdrop.colour1(), package.header.Stretch};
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
