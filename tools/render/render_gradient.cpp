// glimmora-render gradient: one gradient painted the way the backdrop paints it.

#include <cstdio>

#include "compose/gradient.h"
#include "tools/render/commands.h"
#include "tools/render/png_io.h"

namespace glimmora::render {

namespace {

// runGradient dereferences the three optionals without testing them, which relies on their options
// being marked Required in the table below.
struct GradientValues {
    std::optional<uint32_t> style, colour1, colour2;
    tools::PictureSize size;
    std::string output;
};

using tools::Presence;
// A bar separates spellings of the same option, so both --color1 and --colour1 fill colour1.
const tools::Option<GradientValues> kOptions[] = {
    {"--style", "S", &GradientValues::style, "the style, 1 to 8 (another paints colour 1 flat)",
     Presence::Required},
    {"--color1|--colour1", "C", &GradientValues::colour1, "the first colour", Presence::Required},
    {"--color2|--colour2", "C", &GradientValues::colour2, "the second colour", Presence::Required},
    {"--size", "WxH", &GradientValues::size, "the picture's size", Presence::Required},
    {"-o|--out", "OUT.png", &GradientValues::output, "the PNG file to write", Presence::Required},
};
const tools::CommandTable<GradientValues> kTable{
    "glimmora-render",
    "gradient",
    "One gradient painted the way the backdrop paints it. Colours as the package\n"
    "stores them (red in the lowest byte), decimal or 0x hexadecimal.",
    {},
    kOptions};

}  // namespace

tools::CommandHelp gradientHelp() {
    return kTable.describe();
}

int runGradient(const Arguments& arguments) {
    GradientValues values;
    if (const std::optional<int> status = parseCommandLine(kTable, arguments, values))
        return *status;
    const int width = values.size.width, height = values.size.height;
    Bitmap32 canvas(width, height);
    // Gives every pixel a known opaque value before the gradient is painted over it.
    canvas.fill(kOpaqueBlack);
    // The style is parsed as unsigned but passed on as signed: 0xFFFFFFFF arrives as -1. The
    // colours go through unchanged, still in the package's byte order.
    PaintGradient(canvas, int(int32_t(*values.style)), *values.colour1, *values.colour2,
                  canvas.bounds());
    // The exit status depends on the write alone: 0 when the PNG was saved, otherwise 1.
    return savePng(canvas, values.output) ? 0 : 1;
}

}  // namespace glimmora::render
